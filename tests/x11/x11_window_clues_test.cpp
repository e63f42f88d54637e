// What the backend reads of a window's maker: its class, its property names and a Tk
// interpreter registered by the same client, set here on plain test windows.
// clang-format off
#include "x11/x11_fixture.h"  // first: gtest before Xlib
// clang-format on

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace qs::testing_x11 {
namespace {

class X11WindowCluesTest : public X11Test {
 protected:
  static void SetClass(Display* display, WindowHandle window, const char* instance, const char* class_name) {
    std::string name = instance;
    std::string klass = class_name;
    XClassHint hint{name.data(), klass.data()};
    XSetClassHint(display, window, &hint);
    XSync(display, False);
  }
  static void SetText(Display* display, Window window, const char* property, const std::string& text) {
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(display, False);
  }
  static bool Has(const WindowClues& clues, const std::string& property) {
    return std::find(clues.properties.begin(), clues.properties.end(), property) != clues.properties.end();
  }
  static std::string Hex(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "%lx", id);
    return text;
  }
};

TEST_F(X11WindowCluesTest, ClassAndPropertiesComeFromTheTopLevelWindow) {
  auto gtk = MakeWindow(0, 0, 200, 100, 0xFFFFFF, "gtk-like");
  SetClass(gtk->Connection(), gtk->Id(), "-c", "-c");
  SetText(gtk->Connection(), gtk->Id(), "_GTK_THEME_VARIANT", "");
  const WindowHandle child = gtk->AddChild(10, 10, 50, 20, 0x00FF00);
  XSync(gtk->Connection(), False);
  for (const WindowHandle window : {gtk->Id(), child}) {
    SCOPED_TRACE(window);
    const WindowClues clues = platform_->ReadWindowClues(window);
    EXPECT_EQ(clues.instance, "-c");
    EXPECT_EQ(clues.class_name, "-c");
    EXPECT_TRUE(Has(clues, "_GTK_THEME_VARIANT"));
    EXPECT_TRUE(Has(clues, "WM_CLASS"));
    EXPECT_FALSE(clues.tk_interpreter);
  }

  auto terminal = MakeWindow(300, 0, 200, 100, 0xFFFFFF, "terminal");
  SetClass(terminal->Connection(), terminal->Id(), "xterm", "XTerm");
  const WindowClues clues = platform_->ReadWindowClues(terminal->Id());
  EXPECT_EQ(clues.class_name, "XTerm");
  EXPECT_FALSE(Has(clues, "_GTK_THEME_VARIANT"));

  EXPECT_EQ(platform_->ReadWindowClues(0x3fffff0), WindowClues{});  // no such window
}

// A Tk program registers its communication window on the root; its top-level windows belong to
// the same client whatever their class.
TEST_F(X11WindowCluesTest, ATkInterpreterOfTheSameLiveClientIsFound) {
  auto tk = MakeWindow(0, 0, 200, 100, 0xFFFFFF, "tk-like");
  SetClass(tk->Connection(), tk->Id(), "tk1.tcl", "Tk1.tcl");
  auto other = MakeWindow(300, 0, 200, 100, 0xFFFFFF, "other");
  SetClass(other->Connection(), other->Id(), "other", "Other");
  Display* d = tk->Connection();
  const Window comm = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);  // never mapped
  // A line left behind by a program that ended names a window that is gone.
  const Window gone = XCreateSimpleWindow(other->Connection(), DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(other->Connection(), gone);
  XSync(other->Connection(), False);
  SetText(d, DefaultRootWindow(d), "InterpRegistry", Hex(gone) + " old.tcl\n" + Hex(comm) + " tk1.tcl\n");

  EXPECT_TRUE(platform_->ReadWindowClues(tk->Id()).tk_interpreter);
  EXPECT_TRUE(platform_->ReadWindowClues(tk->AddChild(5, 5, 20, 20, 0)).tk_interpreter);
  // The stale line names a window of the other client, gone: asking after it fails, and the
  // rest of what that client's window shows is read all the same.
  const WindowClues other_clues = platform_->ReadWindowClues(other->Id());
  EXPECT_FALSE(other_clues.tk_interpreter);
  EXPECT_EQ(other_clues.class_name, "Other");

  XDeleteProperty(d, DefaultRootWindow(d), XInternAtom(d, "InterpRegistry", False));
  XDestroyWindow(d, comm);
  XSync(d, False);
  EXPECT_FALSE(platform_->ReadWindowClues(tk->Id()).tk_interpreter);
}

}  // namespace
}  // namespace qs::testing_x11
