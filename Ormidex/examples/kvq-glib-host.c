/* A maker's own measuring program in C, with no widget toolkit: it runs GLib's main loop, loads
   libormidex.so with dlopen from the folder given, logs in as the docs say (the station found
   through STAVELO_DATA and STAVELO_CLIENTS, the password from KVQ_PASSWORD), docks the client frame
   (frame 1) in an X window of its own and keeps it the window's size. The library makes its own Qt
   application on this thread and runs on the same loop. Closing the window asks the frame, whose
   "Nem" keeps the program; SIGTERM or SIGINT ends it whatever the frame answers. At the end the
   library is de-initialised and the connection let go.

     kvq-glib-host FOLDER-OF-libormidex.so

   Every export call is printed with its answer (and the library's text, in UTF-8). Exit 0 at a
   clean end, 1 when the login was refused, 2 when the library or the display cannot be had. */
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <glib-unix.h>
#include <glib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "OrmidexApi/OrmidexApi.h"

enum { kFrame = KVQ_FRAME_CLIENT, kWidth = 900, kHeight = 640, kXembedRequestFocus = 3 };

struct Library {
  KvqFn_KVQ_InitConnection* InitConnection;
  KvqFn_KVQ_CloseConnection* CloseConnection;
  KvqFn_KVQ_GetErrorText* GetErrorText;
  KvqFn_KVQ_Init* Init;
  KvqFn_KVQ_ShowFrame* ShowFrame;
  KvqFn_KVQ_HideFrame* HideFrame;
  KvqFn_KVQ_ResizeFrame* ResizeFrame;
  KvqFn_KVQ_DeInit* DeInit;
};

struct Host {
  struct Library kvq;
  Display* display;
  Window window;
  Atom protocols, deleteWindow, xembed;
  int width, height;
  GMainLoop* loop;
  gboolean bySignal;
};

/* Prints "call = answer", with the library's text (Windows-1250) in UTF-8 after a failure. */
static int32_t Said(const struct Host* host, const char* call, int32_t answer) {
  if (answer == 0) {
    printf("%s = 0\n", call);
  } else {
    const char* text = host->kvq.GetErrorText();
    gchar* utf8 = g_convert(text != NULL ? text : "", -1, "UTF-8", "WINDOWS-1250", NULL, NULL, NULL);
    printf("%s = %d: %s\n", call, answer, utf8 != NULL ? utf8 : "");
    g_free(utf8);
  }
  fflush(stdout);
  return answer;
}

/* The export of that name; NULL, said on standard error, when the library lacks it. */
static void* Export(void* library, const char* name) {
  void* found = dlsym(library, name);
  if (found == NULL) fprintf(stderr, "kvq-glib-host: the library has no %s\n", name);
  return found;
}

static int Bind(struct Library* kvq, const char* folder) {
  gchar* path = g_build_filename(folder, "libormidex.so", NULL);
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  g_free(path);
  if (library == NULL) {
    fprintf(stderr, "kvq-glib-host: %s\n", dlerror());
    return 0;
  }
  /* The library stays loaded to the process's end: the Qt it brought in cannot be unloaded. */
  kvq->InitConnection = (KvqFn_KVQ_InitConnection*)Export(library, "KVQ_InitConnection");
  kvq->CloseConnection = (KvqFn_KVQ_CloseConnection*)Export(library, "KVQ_CloseConnection");
  kvq->GetErrorText = (KvqFn_KVQ_GetErrorText*)Export(library, "KVQ_GetErrorText");
  kvq->Init = (KvqFn_KVQ_Init*)Export(library, "KVQ_Init");
  kvq->ShowFrame = (KvqFn_KVQ_ShowFrame*)Export(library, "KVQ_ShowFrame");
  kvq->HideFrame = (KvqFn_KVQ_HideFrame*)Export(library, "KVQ_HideFrame");
  kvq->ResizeFrame = (KvqFn_KVQ_ResizeFrame*)Export(library, "KVQ_ResizeFrame");
  kvq->DeInit = (KvqFn_KVQ_DeInit*)Export(library, "KVQ_DeInit");
  return kvq->InitConnection != NULL && kvq->CloseConnection != NULL && kvq->GetErrorText != NULL &&
         kvq->Init != NULL && kvq->ShowFrame != NULL && kvq->HideFrame != NULL && kvq->ResizeFrame != NULL &&
         kvq->DeInit != NULL;
}

static void Resize(struct Host* host) {
  host->kvq.ResizeFrame(0, 0, host->width, host->height);
  printf("KVQ_ResizeFrame(0, 0, %d, %d)\n", host->width, host->height);
  fflush(stdout);
}

/* The docked frame asks its window for the keyboard (XEMBED) when it is clicked: it gets it. */
static void GiveFocusToTheFrame(struct Host* host) {
  Window root, parent, *children = NULL;
  unsigned count = 0;
  if (XQueryTree(host->display, host->window, &root, &parent, &children, &count) && count > 0)
    XSetInputFocus(host->display, children[count - 1], RevertToParent, CurrentTime);
  if (children != NULL) XFree(children);
}

static gboolean OnXEvents(gint fd, GIOCondition condition, gpointer data) {
  struct Host* host = data;
  (void)fd;
  (void)condition;
  while (XPending(host->display) > 0) {
    XEvent event;
    XNextEvent(host->display, &event);
    if (event.type == ConfigureNotify && event.xconfigure.window == host->window &&
        (event.xconfigure.width != host->width || event.xconfigure.height != host->height)) {
      host->width = event.xconfigure.width;
      host->height = event.xconfigure.height;
      Resize(host);
    } else if (event.type == ClientMessage && event.xclient.message_type == host->xembed &&
               event.xclient.data.l[1] == kXembedRequestFocus) {
      GiveFocusToTheFrame(host);
    } else if (event.type == ClientMessage && event.xclient.message_type == host->protocols &&
               (Atom)event.xclient.data.l[0] == host->deleteWindow) {
      g_main_loop_quit(host->loop);
    }
  }
  return G_SOURCE_CONTINUE;
}

static gboolean OnSignal(gpointer data) {
  struct Host* host = data;
  host->bySignal = TRUE;
  g_main_loop_quit(host->loop);
  return G_SOURCE_CONTINUE;
}

static int OpenWindow(struct Host* host) {
  host->display = XOpenDisplay(NULL);
  if (host->display == NULL) {
    fprintf(stderr, "kvq-glib-host: no display (DISPLAY)\n");
    return 0;
  }
  const int screen = DefaultScreen(host->display);
  host->width = kWidth;
  host->height = kHeight;
  host->window = XCreateSimpleWindow(host->display, RootWindow(host->display, screen), 0, 0, kWidth, kHeight, 0,
                                     BlackPixel(host->display, screen), WhitePixel(host->display, screen));
  /* The title in UTF-8, as window managers read it. */
  const char* title = "Saját mérőprogram";
  XChangeProperty(host->display, host->window, XInternAtom(host->display, "_NET_WM_NAME", False),
                  XInternAtom(host->display, "UTF8_STRING", False), 8, PropModeReplace, (const unsigned char*)title,
                  (int)strlen(title));
  host->protocols = XInternAtom(host->display, "WM_PROTOCOLS", False);
  host->deleteWindow = XInternAtom(host->display, "WM_DELETE_WINDOW", False);
  host->xembed = XInternAtom(host->display, "_XEMBED", False);
  XSetWMProtocols(host->display, host->window, &host->deleteWindow, 1);
  XSelectInput(host->display, host->window, StructureNotifyMask);
  XMapWindow(host->display, host->window);
  XFlush(host->display);
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: kvq-glib-host FOLDER-OF-libormidex.so\n");
    return 2;
  }
  struct Host host;
  memset(&host, 0, sizeof host);
  if (!Bind(&host.kvq, argv[1]) || !OpenWindow(&host)) return 2;
  const char* password = getenv("KVQ_PASSWORD");
  gchar* secret = g_convert(password != NULL ? password : "", -1, "WINDOWS-1250", "UTF-8", NULL, NULL, NULL);
  const int32_t login = host.kvq.InitConnection("STAVELO", "ADMIN", secret != NULL ? secret : "", 0);
  if (secret != NULL) memset(secret, 0, strlen(secret));
  g_free(secret);
  if (Said(&host, "KVQ_InitConnection(\"STAVELO\", \"ADMIN\", <KVQ_PASSWORD>, 0)", login) != 0) return 1;

  /* The window is no control of the library: the frame docks into it as a foreign window. */
  char call[64];
  snprintf(call, sizeof call, "KVQ_Init(0, 0x%lx, %d)", (unsigned long)host.window, kFrame);
  int code = 2;
  if (Said(&host, call, host.kvq.Init(0, (int32_t)host.window, kFrame)) == 0 &&
      Said(&host, "KVQ_ShowFrame(1)", host.kvq.ShowFrame(kFrame)) == 0) {
    code = 0;
    Resize(&host);
    host.loop = g_main_loop_new(NULL, FALSE);
    g_unix_signal_add(SIGTERM, OnSignal, &host);
    g_unix_signal_add(SIGINT, OnSignal, &host);
    g_unix_fd_add(ConnectionNumber(host.display), G_IO_IN, OnXEvents, &host);
    OnXEvents(0, G_IO_IN, &host);
    /* A closed window asks the frame, which may keep it ("Nem"): the program goes on. A signal
       ends it whatever the frame answers: KVQ_DeInit asks the frame once. */
    do g_main_loop_run(host.loop);
    while (!host.bySignal && Said(&host, "KVQ_HideFrame(1)", host.kvq.HideFrame(kFrame)) == KVQ_KEPT_OPEN);
    g_main_loop_unref(host.loop);
  }
  Said(&host, "KVQ_DeInit()", host.kvq.DeInit());
  Said(&host, "KVQ_CloseConnection()", host.kvq.CloseConnection());
  XDestroyWindow(host.display, host.window);
  XCloseDisplay(host.display);
  return code;
}
