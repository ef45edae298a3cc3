#pragma once
// Scenes and the build list. A scene is built by a C++ function (there are
// no scene files); loading by name or by build index replaces the current
// scene at the start of the next frame. An asynchronous load reports its
// progress over a few frames (the loading screens draw it as a bar) and then
// replaces the scene the same way.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

using SceneBuilder = std::function<void(Engine&)>;

struct AsyncLoad {
  float progress = 0.0f;  // 0..1
  bool isDone = false;
};

class Scenes {
 public:
  // The build list: index -> name. Gaps are allowed (a scene not built yet).
  void add(int buildIndex, std::string name, SceneBuilder builder);
  void clear();
  bool has(std::string_view name) const;
  int indexOf(std::string_view name) const;  // -1 when not in the list
  std::string nameOf(int buildIndex) const;  // "" when not in the list
  // The lowest-numbered scene in the list, or "" for an empty list.
  std::string first() const;
  std::vector<std::pair<int, std::string>> list() const;

  // Requests; false (and a log line) for a scene not in the build list.
  bool load(std::string_view name);
  bool load(int buildIndex);
  std::shared_ptr<AsyncLoad> loadAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadAsync(int buildIndex);

  const std::string& activeName() const { return activeName_; }
  int activeIndex() const { return activeIndex_; }
  // While a load destroys the old scene's objects: the build index of the
  // scene that comes next (-1 at any other time), so that what the old
  // scene kept for a replay of itself can go when something else comes.
  int comingIndex() const { return comingIndex_; }
  void setComing(int buildIndex) { comingIndex_ = buildIndex; }
  bool loadPending() const { return pendingIndex_ >= 0 || async_ != nullptr; }
  // The load due now (takeDueLoad) was asked for asynchronously: the old
  // scene showed its progress until now.
  bool dueLoadWasAsync() const { return dueWasAsync_; }

  // Frame loop: the build index to load now, or -1.
  int takeDueLoad();
  const SceneBuilder* builder(int buildIndex) const;
  void setActive(int buildIndex);

  static constexpr int kAsyncFrames = 4;  // frames an asynchronous load takes

 private:
  struct Entry {
    int index;
    std::string name;
    SceneBuilder builder;
  };
  const Entry* entry(int index) const;
  std::vector<Entry> entries_;
  std::string activeName_;
  int activeIndex_ = -1;
  int comingIndex_ = -1;
  int pendingIndex_ = -1;
  std::shared_ptr<AsyncLoad> async_;
  int asyncIndex_ = -1;
  int asyncFrames_ = 0;
  bool dueWasAsync_ = false;
};

}  // namespace eng
