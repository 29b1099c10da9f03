// The library's place in its host's process: the one thread every export is called on, the widget
// application the frames live in (the host's, or one the library makes for a host without one),
// and the foreign windows of the display that frames dock into.
#pragma once

#include <cstdint>

class QWidget;
class QWindow;

namespace kvq {

// What an export answers on another thread than the application's: code 4 and nothing done; the
// last-error text stays for the application thread, and KVQ_GetErrorText gives this text instead.
inline constexpr int32_t kOtherThreadCode = 4;
inline constexpr const char* kOtherThreadText =
    "A műszeres felület könyvtára csak a program grafikus szálából hívható!";

// True on the library's application thread: the thread of the process's Qt application, and
// before there is one, the thread of the first export called. Never raises.
bool OnApplicationThread() noexcept;

// Every export that can open a window asks first: without a widget application there is none to
// open, and Qt would end the host. Raises the library's code 4 naming it.
void RequireWidgetApplication();
// The application the frames live in: the host's, or in a process without any Qt application one
// the library makes on this thread (a later call uses the same one). Raises code 4 naming what is
// missing when there can be none: a Qt application that has no widgets, or no display to open.
void EnsureWidgetApplication();
// Ends the application the library made once none of its frames, forms or modules lives in it
// any more; a host's own application is never ended.
void EndOwnApplicationWhenIdle();
// At the process's end: the application the library made ends with it, when that is safe here.
void EndOwnApplicationAtExit() noexcept;
bool OwnsApplication();

// Where KVQ_Init docks its frames: a widget of the host found by the kit's handle, or a window of
// the display that is no control of the library (a foreign window); neither for 0.
struct DockTarget {
  QWidget* widget = nullptr;
  QWindow* foreign = nullptr;
};
// The target of a parentWindow. Raises code 4 naming the id when it is neither a handle of the
// kit's table nor a window of the display; off X11 every foreign id is refused so.
DockTarget DockTargetOf(int32_t parentWindow);
// Docks a frame made without a parent: a child of the host's widget, or a native child window of
// the foreign window, placed and sized by KVQ_ResizeFrame.
void DockInto(QWidget* frame, const DockTarget& target);
// Lets go of the foreign windows no frame is docked in any more (their windows stay the host's).
void ReleaseForeignWindows();

}  // namespace kvq
