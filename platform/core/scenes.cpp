#include "platform/core/scenes.h"

#include <algorithm>

#include "platform/core/log.h"

namespace eng {

void Scenes::add(int buildIndex, std::string name, SceneBuilder builder) {
  std::erase_if(entries_, [&](const Entry& e) { return e.index == buildIndex || e.name == name; });
  entries_.push_back(Entry{buildIndex, std::move(name), std::move(builder)});
  std::sort(entries_.begin(), entries_.end(), [](auto& a, auto& b) { return a.index < b.index; });
}

void Scenes::clear() { entries_.clear(); }

const Scenes::Entry* Scenes::entry(int index) const {
  for (auto& e : entries_)
    if (e.index == index) return &e;
  return nullptr;
}

bool Scenes::has(std::string_view name) const { return indexOf(name) >= 0; }

int Scenes::indexOf(std::string_view name) const {
  for (auto& e : entries_)
    if (e.name == name) return e.index;
  return -1;
}

std::string Scenes::nameOf(int buildIndex) const {
  const Entry* e = entry(buildIndex);
  return e ? e->name : std::string();
}

std::string Scenes::first() const { return entries_.empty() ? std::string() : entries_.front().name; }

std::vector<std::pair<int, std::string>> Scenes::list() const {
  std::vector<std::pair<int, std::string>> out;
  for (auto& e : entries_) out.emplace_back(e.index, e.name);
  return out;
}

bool Scenes::load(std::string_view name) {
  int i = indexOf(name);
  if (i < 0) {
    Log::error("cannot load scene \"" + std::string(name) + "\": it is not in the build list");
    return false;
  }
  return load(i);
}

bool Scenes::load(int buildIndex) {
  if (!entry(buildIndex)) {
    Log::error("cannot load build index " + std::to_string(buildIndex) + ": it is not in the build list");
    return false;
  }
  pendingIndex_ = buildIndex;
  async_.reset();  // the latest request wins
  return true;
}

std::shared_ptr<AsyncLoad> Scenes::loadAsync(std::string_view name) {
  int i = indexOf(name);
  if (i < 0) {
    Log::error("cannot load scene \"" + std::string(name) + "\": it is not in the build list");
    return nullptr;
  }
  return loadAsync(i);
}

std::shared_ptr<AsyncLoad> Scenes::loadAsync(int buildIndex) {
  if (!entry(buildIndex)) {
    Log::error("cannot load build index " + std::to_string(buildIndex) + ": it is not in the build list");
    return nullptr;
  }
  pendingIndex_ = -1;
  async_ = std::make_shared<AsyncLoad>();
  asyncIndex_ = buildIndex;
  asyncFrames_ = 0;
  return async_;
}

int Scenes::takeDueLoad() {
  dueWasAsync_ = false;
  if (pendingIndex_ >= 0) {
    int i = pendingIndex_;
    pendingIndex_ = -1;
    return i;
  }
  if (async_) {
    ++asyncFrames_;
    if (asyncFrames_ < kAsyncFrames) {
      async_->progress = 0.9f * static_cast<float>(asyncFrames_) / kAsyncFrames;
      return -1;
    }
    async_->progress = 1.0f;
    async_->isDone = true;
    async_.reset();
    dueWasAsync_ = true;
    return asyncIndex_;
  }
  return -1;
}

const SceneBuilder* Scenes::builder(int buildIndex) const {
  const Entry* e = entry(buildIndex);
  return e ? &e->builder : nullptr;
}

void Scenes::setActive(int buildIndex) {
  activeIndex_ = buildIndex;
  activeName_ = nameOf(buildIndex);
}

}  // namespace eng
