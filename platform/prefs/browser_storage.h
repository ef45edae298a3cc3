#pragma once
// In the browser the store's file lives in a file system in memory, copied
// from the player's IndexedDB before the game starts (web/storage.js); a
// commit reaches IndexedDB only when that copy is written back. This asks the
// page to write it back. The desktop's SQLite has already synced the file.
namespace eng {

#ifdef __EMSCRIPTEN__
void writeBackBrowserStorage();
#else
inline void writeBackBrowserStorage() {}
#endif

}  // namespace eng
