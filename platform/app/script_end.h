#pragma once
// A scripted run has ended with this status. The desktop exits with it; the
// browser build tells the page (window.dragrace.status), which has no
// process exit status to read.
namespace eng {

#ifdef __EMSCRIPTEN__
void announceScriptEnd(int status);
#else
inline void announceScriptEnd(int) {}
#endif

}  // namespace eng
