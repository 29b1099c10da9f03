// A host with no Qt application at all, on an X server of the test program's own: the library makes
// its own application on the host's thread and ends it once nothing of it lives there; its events
// run on GLib's main loop; a window of the display that is none of the library's docks the frame
// where the host's KVQ_ResizeFrame puts it, and an id that is no window is refused naming it. Before
// any application the thread of the first export is the library's.
#include <glib.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "OrmidexTestHost.h"
#include "XServer.h"
// Last: its macros would rename words of the headers above.
#include <X11/Xlib.h>

namespace {

using Host = ormidextest::OrmidexTestHost<>;

// The test's own X server for the library to open, on Qt's X11 platform.
struct OnTheTestServer {
  OnTheTestServer() {
    if (!qeltest::XServer::Instance().Started()) return;
    env.Set("DISPLAY", qeltest::XServer::Instance().Display().c_str());
    env.Set("QT_QPA_PLATFORM", "xcb");
  }
  qeltest::EnvGuard env;
};

class OwnApplication : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(qeltest::XServer::Instance().Started());
    ASSERT_EQ(nullptr, QCoreApplication::instance()) << "the host has none";
    lib = &host.Library();
  }
  void TearDown() override {
    if (lib == nullptr) return;
    lib->KVQ_ConnectToConnection(host.connection);
    lib->KVQ_DeInit();
    lib->KVQ_CloseConnection();
  }
  std::string ErrorText() const { return lib->KVQ_GetErrorText(); }

  // Runs GLib's main loop a step at a time, as a host on it does, until `done` holds or two
  // seconds passed.
  static bool RunLoopUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < end)
      if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
  }

  OnTheTestServer server;
  Host host{Host::Panel::Absent};
  const OrmidexFunctions* lib = nullptr;
};

TEST_F(OwnApplication, IsMadeOnTheHostsThreadAndEndsOnceNothingLivesInIt) {
  ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection)) << ErrorText();
  ASSERT_EQ(KVQ_OK, lib->KVQ_Init(0, 0, KVQ_FRAME_DATABASE)) << ErrorText();
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(nullptr, app);
  EXPECT_EQ(QThread::currentThread(), app->thread());
  app->setObjectName("first");
  // Its events run on GLib's main loop.
  bool ran = false;
  QTimer::singleShot(0, app, [&] { ran = true; });
  EXPECT_TRUE(RunLoopUntil([&] { return ran; }));

  ASSERT_EQ(KVQ_OK, lib->KVQ_Init(0, 0, KVQ_FRAME_MUSZEREK)) << ErrorText();
  EXPECT_EQ("first", QCoreApplication::instance()->objectName().toStdString()) << "a later KVQ_Init uses it";
  // Frames live in it until KVQ_DeInit: closing the connection keeps it.
  ASSERT_EQ(KVQ_OK, lib->KVQ_CloseConnection());
  EXPECT_NE(nullptr, QCoreApplication::instance());
  ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection));
  ASSERT_EQ(KVQ_OK, lib->KVQ_DeInit());
  EXPECT_NE(nullptr, QCoreApplication::instance()) << "the shared data module lives in it";
  ASSERT_EQ(KVQ_OK, lib->KVQ_CloseConnection());
  EXPECT_EQ(nullptr, QCoreApplication::instance());

  // The next host's KVQ_Init makes another.
  ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection));
  ASSERT_EQ(KVQ_OK, lib->KVQ_Init(0, 0, KVQ_FRAME_DATABASE)) << ErrorText();
  ASSERT_NE(nullptr, QCoreApplication::instance());
  EXPECT_EQ("", QCoreApplication::instance()->objectName().toStdString());
}

// The window's children as the X server has them.
std::vector<Window> Children(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> found;
  if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) found.assign(children, children + count);
  if (children != nullptr) XFree(children);
  return found;
}

TEST_F(OwnApplication, AWindowOfTheDisplayHoldsTheFrameWhereTheHostPutsIt) {
  Display* display = XOpenDisplay(qeltest::XServer::Instance().Display().c_str());
  ASSERT_NE(nullptr, display);
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 640, 480, 0, 0, 0);
  XMapWindow(display, window);
  XSync(display, False);

  ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection));
  ASSERT_EQ(KVQ_OK, lib->KVQ_Init(0, static_cast<int32_t>(window), KVQ_FRAME_DATABASE)) << ErrorText();
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_DATABASE)) << ErrorText();
  lib->KVQ_ResizeFrame(10, 20, 300, 200);
  XWindowAttributes frame{};
  const auto frameIs = [&](int state) {
    const std::vector<Window> children = Children(display, window);
    return children.size() == 1 && XGetWindowAttributes(display, children[0], &frame) != 0 && frame.map_state == state;
  };
  ASSERT_TRUE(RunLoopUntil([&] { return frameIs(IsViewable); })) << Children(display, window).size();
  EXPECT_EQ(10, frame.x);
  EXPECT_EQ(20, frame.y);
  EXPECT_EQ(300, frame.width);
  EXPECT_EQ(200, frame.height);

  ASSERT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_DATABASE));
  EXPECT_TRUE(RunLoopUntil([&] { return frameIs(IsUnmapped); }));
  ASSERT_EQ(KVQ_OK, lib->KVQ_DeInit());
  EXPECT_TRUE(RunLoopUntil([&] { return Children(display, window).empty(); })) << "the frame went with KVQ_DeInit";
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}

TEST_F(OwnApplication, AnIdThatIsNoWindowOfTheDisplayIsRefusedNamingIt) {
  Display* display = XOpenDisplay(qeltest::XServer::Instance().Display().c_str());
  ASSERT_NE(nullptr, display);
  const Window root = DefaultRootWindow(display);
  const Pixmap pixmap = XCreatePixmap(display, root, 8, 8, static_cast<unsigned>(DefaultDepth(display, 0)));
  const Window gone = XCreateSimpleWindow(display, root, 0, 0, 8, 8, 0, 0, 0);
  XDestroyWindow(display, gone);
  XSync(display, False);
  struct Case {
    const char* name;
    unsigned long id;
  };
  const Case cases[] = {{"no resource at all", 12345}, {"a pixmap", pixmap}, {"a window destroyed", gone}};
  ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(4, lib->KVQ_Init(0, static_cast<int32_t>(c.id), KVQ_FRAME_DATABASE));
    const std::string text = ErrorText();
    EXPECT_NE(std::string::npos, text.find("parentWindow")) << text;
    EXPECT_NE(std::string::npos, text.find(std::to_string(c.id))) << text;
  }
  XFreePixmap(display, pixmap);
  XCloseDisplay(display);
}

// Before there is any application, the thread of the first export is the library's: another
// thread is answered 4, makes nothing (no application either) and reads the fixed text.
TEST_F(OwnApplication, BeforeThereIsOneTheFirstExportsThreadIsTheLibrarys) {
  EXPECT_STREQ("", lib->KVQ_GetErrorText());
  std::vector<int32_t> answers;
  std::string text;
  std::thread other([&] {
    answers.push_back(lib->KVQ_ConnectToConnection(host.connection));
    answers.push_back(lib->KVQ_Init(0, 0, KVQ_FRAME_DATABASE));
    text = lib->KVQ_GetErrorText();
  });
  other.join();
  EXPECT_EQ((std::vector<int32_t>{4, 4}), answers);
  EXPECT_EQ("A műszeres felület könyvtára csak a program grafikus szálából hívható!", text);
  EXPECT_EQ(nullptr, QCoreApplication::instance());
  EXPECT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection)) << ErrorText();
}

}  // namespace
