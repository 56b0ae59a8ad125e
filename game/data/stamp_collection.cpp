/*
 * Keeps the saved stamp list and an editable dictionary of the same records in step. Edits reach
 * the dictionary first, so the list is stale until saveProgress copies them back. Loading goes the
 * other way: setSp and loadProgress replace the dictionary, which drops unsaved edits and
 * invalidates references to its entries.
 */
#include "game/data/stamp_collection.h"

#include "game/data/user_info.h"

namespace com::ostrevan::data {

void StampProgressContext::setTurnInCount(int count) {
  d = count;
  // Checked first because instance() would create a default profile.
  if (UserInfo::hasInstance()) {
    UserInfo::instance().updateMaxCollect();
    UserInfo::instance().notifyUpdate(UserInfo::UserInfoData::COLLECTIONS);
  }
}

void StampCollection::setSp(std::vector<StampProgressContext> list) {
  sp = std::move(list);
  loadProgress();
}

std::map<int, StampProgressContext>& StampCollection::stampProgress() {
  if (!_progress) loadProgress();
  return *_progress;
}

StampProgressContext& StampCollection::getOrCreateContextByLocationIndex(int locationIndex) {
  auto& dict = stampProgress();
  auto it = dict.find(locationIndex);
  if (it == dict.end()) {
    StampProgressContext fresh;
    fresh.id = locationIndex;
    it = dict.emplace(locationIndex, fresh).first;
  }
  return it->second;
}

void StampCollection::saveProgress() {
  if (!_progress) return;  // never expanded: "sp" is already what was read
  sp.clear();
  sp.reserve(_progress->size());
  // Map iteration leaves the list in ascending key order.
  for (const auto& [index, progress] : *_progress) sp.push_back(progress);
}

void StampCollection::loadProgress() {
  _progress.emplace();
  for (const auto& progress : sp) _progress->emplace(progress.id, progress);
}

}  // namespace com::ostrevan::data
