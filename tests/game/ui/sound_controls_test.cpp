// The sound switches, the music control and the firework sounds against the recording audio
// backend and a real settings record (saved to the in-memory preference store).
#include "game/ui/sound_controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/ui/rect_math.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/slider.h"
#include "game/data/player_settings_context.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/ui_fixture.h"

using com::ostrevan::data::PlayerSettingsContext;
using com::ostrevan::ui::FireworkSound;
using com::ostrevan::ui::MusicVolumeControl;
using com::ostrevan::ui::SoundManager;
using com::ostrevan::ui::SoundToggle;
using com::ostrevan::ui::Utils;
using engine::GameObject;
using engine::audio::AudioBackend;
using engine::audio::RecordingAudioBackend;
using platform::PreferenceStore;

namespace {

// Gives each test a recording audio backend, an empty preference store and a settings record
// shared by the sound manager and the controls. Effects and voice start on and the music volume is
// 0.6.
class SoundControlsTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Installing null leaves a store without saved settings, which the hasKey checks rely on.
    PreferenceStore::install(nullptr);
    auto rec = std::make_unique<RecordingAudioBackend>();
    // The pointer is taken before ownership moves to AudioBackend. It is good only until another
    // backend is installed, which happens in TearDown.
    backend = rec.get();
    AudioBackend::install(std::move(rec));
    settings._sfx = true;
    settings._voice = true;
    settings._musicVolume = 0.6f;
    manager = GameObject::create("Sound")->addComponent<SoundManager>();
    manager->setPlayerSettings(&settings);
    root = canvas();
    // Starts the manager without letting time pass. Clearing afterwards keeps sounds from the
    // setup out of the tests.
    tick(1, 0.0f);
    backend->clear();
  }
  void TearDown() override {
    // The base teardown goes first, so the recording backend is still installed while it runs.
    UiTest::TearDown();
    AudioBackend::install(nullptr);
    PreferenceStore::install(nullptr);
  }
  std::vector<std::string> played() const {
    std::vector<std::string> names;
    for (const auto& p : backend->plays()) names.push_back(p.clip);
    return names;
  }
  // A switch object, inactive while its parts are wired, then enabled (which binds it).
  SoundToggle* makeToggle(bool sfx) {
    GameObject* o = box(root, sfx ? "Effects" : "Voice", {0, 0}, {220, 88});
    o->setActive(false);
    auto* t = o->addComponent<SoundToggle>();
    t->isSfx = sfx;
    t->isVoice = !sfx;
    t->setPlayerSettings(&settings);
    t->audioBars = box(o, "Bars", {0, 60}, {80, 40});
    // Both knobs begin at x = -66, the off position. A switch that is on slides them to +66, which
    // is what the position checks look for.
    t->onToggle = box(o, "On", {-66, 0}, {72, 72});
    t->onToggle->addComponent<engine::ui::Image>();
    t->offToggle = box(o, "Off", {-66, 0}, {72, 72});
    t->offToggle->addComponent<engine::ui::Image>();
    o->setActive(true);
    return t;
  }

  RecordingAudioBackend* backend = nullptr;
  SoundManager* manager = nullptr;
  PlayerSettingsContext settings;
  GameObject* root = nullptr;
};

TEST_F(SoundControlsTest, EffectsSwitchBindsClicksOnlyWhenEffectsEndUpOnAndIgnoresTapsWhileSliding) {
  auto* t = makeToggle(true);
  // The first bind runs the whole change: the click, and a write of the unchanged setting.
  EXPECT_TRUE(t->soundEnabled());
  EXPECT_EQ(played(), std::vector<std::string>{"CLICK2"});
  EXPECT_TRUE(PreferenceStore::instance().hasKey("Settings"));
  // Binding starts a slide, and taps are ignored while it runs. Without these 0.6 s the first
  // onClick below would be dropped.
  tick(6, 0.1f);

  struct Step {
    const char* what;
    bool sfxAfter;
    std::vector<std::string> sounds;
  };
  // The effects switch obeys its new state at once: turning off mutes its own click, and turning
  // on lets it be heard.
  const Step steps[] = {{"off: silent", false, {}}, {"on: clicks", true, {"CLICK2"}}};
  for (const auto& step : steps) {
    backend->clear();
    t->onClick();
    EXPECT_EQ(settings.sfx(), step.sfxAfter) << step.what;
    EXPECT_EQ(played(), step.sounds) << step.what;
    EXPECT_EQ(t->audioBars->activeSelf(), step.sfxAfter) << step.what;
    // Only 0.2 s into the slide, so the next tap falls inside it. The four ticks after that
    // complete 0.6 s and bring the knob to its end.
    tick(2, 0.1f);
    t->onClick();  // during the slide: ignored
    EXPECT_EQ(settings.sfx(), step.sfxAfter) << step.what;
    tick(4, 0.1f);
    EXPECT_FLOAT_EQ(t->onToggle->rectTransform().anchoredPosition().x, step.sfxAfter ? 66.0f : -66.0f);
  }
}

TEST_F(SoundControlsTest, VoiceSwitchChangesOnlyTheVoice) {
  auto* t = makeToggle(false);
  tick(6, 0.1f);
  // Both settings start on, so a handler that wrote the wrong field would show up in one of the
  // next two checks.
  t->onVoiceClick();
  EXPECT_FALSE(settings.voice());
  EXPECT_TRUE(settings.sfx());
  tick(6, 0.1f);
  t->toggleVoice(false);  // already off: nothing
  // A request for the state already held must not start a slide, as that would block real taps for
  // its duration.
  EXPECT_FALSE(t->animating());
}

TEST_F(SoundControlsTest, BuiltSwitchesBindToTheirSettingAndFlipItOnATap) {
  settings._voice = false;
  struct Case {
    SoundToggle::Setting setting;
    bool before;
    bool PlayerSettingsContext::*field;
  };
  // One setting starts on and the other off, so the loop covers a tap in each direction. The
  // member pointer lets the same checks read either field.
  const Case cases[] = {{SoundToggle::Setting::SFX, true, &PlayerSettingsContext::_sfx},
                        {SoundToggle::Setting::VOICE, false, &PlayerSettingsContext::_voice}};
  float x = -400.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting == SoundToggle::Setting::SFX ? "effects" : "voice");
    auto* t = SoundToggle::create(root, "Switch", {x, 0}, c.setting, &settings);
    // The switches stand at x = -400 and x = 0, far enough apart that a tap on the second cannot
    // land on the first.
    x += 400.0f;
    // Bound before the builder returns: it shows the stored value once its knobs have slid.
    EXPECT_EQ(t->soundEnabled(), c.before);
    tick(6, 0.1f);
    EXPECT_FLOAT_EQ(t->onToggle->rectTransform().anchoredPosition().x, c.before ? 66.0f : -66.0f);
    // The on knob is fully opaque when the setting is on and fully transparent when it is off.
    EXPECT_FLOAT_EQ(t->onToggle->getComponent<engine::ui::Graphic>()->color().a, c.before ? 1.0f : 0.0f);

    // A tap on the track flips exactly this setting.
    const bool otherSetting = c.setting == SoundToggle::Setting::SFX ? settings._voice : settings._sfx;
    // Pressing and releasing at the same point goes through the event system instead of calling
    // the handler, so the switch also has to be reachable for a pointer.
    const engine::Vector2 centre = engine::ui::RectMath::position(*t->gameObject());
    engine::input::EventSystem::pointerDown(centre);
    engine::input::EventSystem::pointerUp(centre);
    tick(1, 0.0f);
    EXPECT_EQ(settings.*c.field, !c.before);
    EXPECT_EQ(c.setting == SoundToggle::Setting::SFX ? settings._voice : settings._sfx, otherSetting);
    tick(6, 0.1f);
    EXPECT_FLOAT_EQ(t->onToggle->rectTransform().anchoredPosition().x, c.before ? -66.0f : 66.0f);
  }
}

// Adds the music control to the sound fixture: a slider for the volume and an image whose fill
// shows the level.
class MusicControlTest : public SoundControlsTest {
 protected:
  MusicVolumeControl* makeControl() {
    GameObject* o = box(root, "Music", {0, 0}, {400, 40});
    // Kept inactive until the slider, the image and the settings are wired, because enabling is
    // what makes the control read them.
    o->setActive(false);
    auto* slider = o->addComponent<engine::ui::Slider>();
    auto* level = box(o, "Level", {0, 0}, {400, 40})->addComponent<engine::ui::Image>();
    auto* c = o->addComponent<MusicVolumeControl>();
    c->volumeSlider = slider;
    c->volumeLevelImage = level;
    c->setPlayerSettings(&settings);
    o->setActive(true);
    return c;
  }
};

TEST_F(MusicControlTest, SliderUnmutesMuteShowsZeroAndKeepsTheStoredVolume) {
  auto* c = makeControl();
  EXPECT_FLOAT_EQ(c->volumeSlider->value(), 0.6f);

  // Muting moves the slider to 0 while 0.6 stays stored. The control must not take its own slider
  // change for a drag by the player, or it would store 0 and unmute straight away.
  c->toggleMute();
  EXPECT_TRUE(settings.musicMuted());
  EXPECT_FLOAT_EQ(settings.musicVolume(), 0.6f);
  EXPECT_FLOAT_EQ(c->volumeSlider->value(), 0.0f);
  EXPECT_FLOAT_EQ(c->volumeLevelImage->fillAmount(), 0.0f);

  c->toggleMute();
  EXPECT_FALSE(settings.musicMuted());
  EXPECT_FLOAT_EQ(c->volumeSlider->value(), 0.6f);

  c->toggleMute();
  // A value set from outside does count as the player's choice, so it clears the mute and replaces
  // the stored 0.6.
  c->volumeSlider->setValue(0.3f);  // the player drags while muted
  EXPECT_FALSE(settings.musicMuted());
  EXPECT_FLOAT_EQ(settings.musicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(c->volumeLevelImage->fillAmount(), 0.3f);
}

TEST_F(MusicControlTest, OpeningWhileMutedShowsZeroWithoutTouchingTheSettings) {
  settings._musicMuted = true;
  // Starts again from an empty store, so a save caused by merely opening the control would leave
  // the key behind.
  PreferenceStore::install(nullptr);
  auto* c = makeControl();
  EXPECT_TRUE(c->isMuted());
  EXPECT_FLOAT_EQ(c->volumeSlider->value(), 0.0f);
  EXPECT_FALSE(PreferenceStore::instance().hasKey("Settings"));
}

TEST_F(SoundControlsTest, AFireworkBornAndDeadInOneFrameExplodesCracklesThreeTimesAndLaunches) {
  Utils::setDefaultOwner(manager);
  GameObject* o = box(root, "Firework", {0, 0}, {10, 10});
  auto* ps = o->addComponent<engine::ui::ParticleSystem>();
  ps->playOnAwake = false;
  ps->maxParticles = 4;
  auto* fw = o->addComponent<FireworkSound>();
  engine::ui::Particle p;
  // A life of 0.05 s is shorter than the 0.1 s frame played below, so birth and death fall in the
  // same frame.
  p.startLifetime = 0.05f;
  p.remainingLifetime = 0.05f;
  ps->setParticles({p}, 1);

  auto& script = engine::Random::script();
  // explosion pick and volume, launch pick and volume, then three crackles' picks and volumes
  script.values = {0.9f, 0.0f, 0.3f, 1.0f, 0.1f, 0.0f, 0.5f, 0.0f, 0.7f, 0.0f};
  // Random values are used up in order, so an added or moved draw shifts all later ones. Here 0.9
  // picks explosion 4 and 0.0 gives it volume 0.25, then 0.3 picks launch 2 and 1.0 gives it 0.5.
  // The crackles draw 0.1, 0.5 and 0.7 and become 1, 2 and 3.
  fw->playFrame(0.1f);
  ASSERT_EQ(played(), (std::vector<std::string>{"FIREWORK_EXPLODE_4", "FIREWORK_SHOOT_2"}));
  EXPECT_FLOAT_EQ(backend->plays()[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(backend->plays()[1].volume, 0.5f);
  // With the particles gone no new launch or explosion can start, so whatever plays in the next
  // half second is the delayed crackles.
  ps->clear();
  tick(5, 0.1f);
  EXPECT_EQ(played(), (std::vector<std::string>{"FIREWORK_EXPLODE_4", "FIREWORK_SHOOT_2", "FIREWORK_CRACKLE_1",
                                                "FIREWORK_CRACKLE_2", "FIREWORK_CRACKLE_3"}));

  settings._sfx = false;
  backend->clear();
  ps->setParticles({p}, 1);
  fw->playFrame(0.1f);
  // The same half second has to pass again, or a crackle that ignored the switch would go
  // unnoticed.
  tick(5, 0.1f);
  EXPECT_TRUE(played().empty());
}

// Walks all ids up to kSoundCount, so a sound added without a name or a clip with samples fails
// here and not as silence in the game.
TEST(SoundDefaults, EverySoundIdHasASynthesisedClip) {
  engine::audio::SoundBank::reset();
  for (int i = 0; i < SoundManager::kSoundCount; ++i) {
    const char* name = SoundManager::soundName(static_cast<SoundManager::Sound>(i));
    ASSERT_STRNE(name, "") << i;
    auto clip = engine::audio::SoundBank::instance().effect(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->samples(), 0) << name;
  }
}

}  // namespace
