/*
 * Builds the table of popup settings, with one entry per id. It starts from a full set of defaults
 * and overlays each readable row of the JSON list, so bad input costs only the rows it touches and
 * the result keeps its full size. Problems are collected in one optional error string.
 */
#include "game/shell/popup_context.h"

#include "game/data/builtin_files.h"
#include "platform/json/json_record.h"

namespace com::ostrevan::system {

namespace {

std::vector<PopupContext> defaults() {
  std::vector<PopupContext> out;
  out.reserve(POPUP_COUNT);
  for (int id = 0; id < POPUP_COUNT; ++id) out.emplace_back("Popups/" + std::to_string(id), id);
  return out;
}

void note(std::string* error, const std::string& what) {
  if (!error) return;
  if (!error->empty()) *error += "; ";
  *error += what;
}

}  // namespace

std::vector<PopupContext> readPopupContexts(const std::string& jsonText, std::string* error) {
  if (error) error->clear();
  auto out = defaults();
  std::string parseError;
  auto json = platform::json::parse(jsonText, &parseError);
  if (!json || !json->is_array()) {
    note(error, "popup table is not a JSON list");
    return out;
  }
  for (std::size_t i = 0; i < json->size(); ++i) {
    // A fresh record per row keeps values from leaking between rows; its id of -1 fails the range
    // check below unless the row sets one.
    PopupContext row;
    std::string rowError = platform::json::readJsonInto(row, (*json)[i]);
    if (!rowError.empty()) {
      note(error, "row " + std::to_string(i) + ": " + rowError);
      continue;
    }
    if (row.popupId() < 0 || row.popupId() >= POPUP_COUNT) {
      note(error, "row " + std::to_string(i) + ": popup id " + std::to_string(row.popupId()) + " out of range");
      continue;
    }
    // The id, not the row's position, picks the slot, so rows may come in any order and a later
    // duplicate wins.
    out[static_cast<std::size_t>(row.popupId())] = row;
  }
  return out;
}

std::vector<PopupContext> loadPopupContexts() {
  auto text = com::ostrevan::data::builtinFile("popup_contexts.json");
  // A missing file becomes empty text, which is not a JSON list, so the defaults come back.
  return readPopupContexts(text ? std::string(*text) : std::string());
}

}  // namespace com::ostrevan::system
