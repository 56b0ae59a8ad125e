/*
 * Checks where the device id comes from, which overrides are accepted, and what DeviceInfo reports
 * about the machine, its language and its time zone. DeviceInfo keeps its state between calls, so
 * the id tests call reset() with a list of candidate files to choose the source and drop the id
 * found before. Temporary directories stand in for the system's file and the data directory. The
 * time zone test changes the environment of the whole process and has to put it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/date_time.h"
#include "platform/config/data_directory.h"
#include "platform/device/device_info.h"
#include "tests/support/temp_dir.h"

using platform::DeviceInfo;

namespace {
bool isId(const std::string& s) {
  return s.size() == 16 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

class DeviceIdTest : public ::testing::Test {
 protected:
  testsupport::TempDataDirectory data;
  testsupport::TempDir etc;
  void TearDown() override { DeviceInfo::reset(); }
  // The stream is a temporary, so the file is written and closed before the path is returned and
  // can be read straight away.
  std::filesystem::path machineId(const std::string& content) {
    auto f = etc / "machine-id";
    std::ofstream(f) << content;
    return f;
  }
};
}  // namespace

TEST_F(DeviceIdTest, DerivedFromTheMachineIdWithoutRevealingIt) {
  const std::string raw = "0123456789abcdef0123456789abcdef";
  DeviceInfo::reset(std::vector{machineId(raw + "\n")});
  const std::string id = DeviceInfo::deviceId();
  EXPECT_TRUE(isId(id)) << id;
  // The raw text contains 0123456789abcdef, so an id made by cutting out its first 16 digits would
  // be found here and fail.
  EXPECT_EQ(raw.find(id), std::string::npos);
  DeviceInfo::reset(std::vector{machineId(raw)});
  // The file had a trailing newline the first time and none now, so the line end must not count
  // towards the id.
  EXPECT_EQ(DeviceInfo::deviceId(), id);  // stable
  DeviceInfo::reset(std::vector{machineId("fedcba9876543210fedcba9876543210")});
  EXPECT_NE(DeviceInfo::deviceId(), id);
  // With a machine id at hand, nothing is stored.
  EXPECT_FALSE(std::filesystem::exists(data / "device-id"));
}

TEST_F(DeviceIdTest, WithoutAMachineIdARandomIdIsKeptInTheDataDirectory) {
  for (auto files : {std::vector<std::filesystem::path>{}, std::vector{machineId("uninitialized")},
                     std::vector{machineId(std::string(32, '0'))}}) {
    // Without this, a round could read back the id kept by the previous one.
    std::filesystem::remove(data / "device-id");
    DeviceInfo::reset(files);
    const std::string id = DeviceInfo::deviceId();
    EXPECT_TRUE(isId(id)) << id;
    // The second reset forgets the id in memory, so an equal answer has to come from the kept
    // file.
    DeviceInfo::reset(files);
    EXPECT_EQ(DeviceInfo::deviceId(), id);
  }
  platform::DataDirectory::reset();
  DeviceInfo::reset(std::vector<std::filesystem::path>{});
  // With neither a machine id nor a data directory, the id is empty rather than a random one that
  // would change on each run.
  EXPECT_EQ(DeviceInfo::deviceId(), "");
}

TEST_F(DeviceIdTest, OverrideMustBeSafeInAnAddress) {
  EXPECT_EQ(DeviceInfo::setDeviceIdOverride("test-device_1.a"), "");
  EXPECT_EQ(DeviceInfo::deviceId(), "test-device_1.a");
  for (const char* bad : {"", "a/b", "a?b", "a b", "../x", "%2F"}) EXPECT_NE(DeviceInfo::setDeviceIdOverride(bad), "") << bad;
  // An empty result means accepted, other text means refused. A refused override leaves the
  // earlier one in force.
  EXPECT_EQ(DeviceInfo::deviceId(), "test-device_1.a");
}

TEST(DeviceInfo, MachineFacts) {
  EXPECT_FALSE(DeviceInfo::deviceModel().empty());
  EXPECT_FALSE(DeviceInfo::operatingSystem().empty());
  EXPECT_GT(DeviceInfo::systemMemorySizeMB(), 0);
  testsupport::TempDir dir;
  EXPECT_GT(DeviceInfo::freeDiskSpaceBytes(dir.path()).value_or(0), 0u);
  EXPECT_FALSE(DeviceInfo::freeDiskSpaceBytes(dir / "missing"));
}

TEST(DeviceInfo, LanguageNames) {
  struct {
    const char* locale;
    const char* name;
  } const cases[] = {{"en_US.UTF-8", "English"}, {"C.UTF-8", "English"}, {"POSIX", "English"}, {"", "English"},
                     {"de_DE", "German"},        {"pt_BR.utf8", "Portuguese"}, {"nb_NO", "Norwegian"},
                     {"xx_YY", "Unknown"}};
  for (const auto& c : cases) EXPECT_EQ(DeviceInfo::languageName(c.locale), c.name) << c.locale;
}

TEST(DeviceInfo, UtcOffsetFollowsTheTimeZone) {
  // The text is copied because setenv() may invalidate the pointer from getenv().
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  struct {
    const char* tz;
    double hours;
  } const cases[] = {{"UTC", 0}, {"IST-5:30", 5.5}, {"NST+3:30", -3.5}};
  // In a POSIX TZ value the sign counts westward, so IST-5:30 lies east of UTC and gives +5.5
  // hours.
  for (const auto& c : cases) {
    setenv("TZ", c.tz, 1);
    // The C library takes up a changed TZ only when it is told to.
    tzset();
    EXPECT_DOUBLE_EQ(DeviceInfo::utcOffset().totalHours(), c.hours) << c.tz;
  }
  // A variable that was unset is removed again, since an empty TZ does not mean the same as none.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}
