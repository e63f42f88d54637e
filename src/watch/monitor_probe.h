#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "automation/automation_plugin.h"
#include "automation/frame_hold.h"
#include "core/control_names.h"
#include "runner/message_box.h"
#include "runner/run_mode.h"

namespace qs {

// Where a condition that holds acts: its mouse action goes to (x, y) when `mouse` allows it.
struct ActionPoint {
  int x = 0;
  int y = 0;
  bool mouse = true;
};

// A message box a monitor shows when it cannot start or has to end.
struct MonitorMessage {
  std::string text;
  std::string caption;  // empty: the box's own default caption
  MessageIcon icon = MessageIcon::None;
  // The run log's line for it: which condition is at fault and why; empty: none.
  std::string log;
};

// What differs between the two monitors besides their probe.
struct MonitorTexts {
  control::MonitorPage monitor;  // whose condition rows and start/stop button it reads; its word
                                 // (control::MonitorWord: "找色", "找图") is the middle of its
                                 // captions and status texts
  std::string running_word;      // the caption while it runs: word + running_word + "(" + hotkey + ")"
  std::string pass_interval;     // the edit box with the pause at the end of each pass, in ms
  RunMode script_mode;           // the list a triggered script is loaded into and run from
  bool stop_on_load_failure;     // a script that cannot be loaded ends the monitor (else it goes on)
  std::atomic<bool>* paused;     // set and cleared by the script lines of the monitor's word
};

// What a monitor looks for on each pass: the colour at a point, or pictures in a rectangle.
// Each is called on one thread at a time: CheckBeforeStart on the thread that starts the
// monitor, the others on the monitor's thread.
class MonitorProbe {
 public:
  virtual ~MonitorProbe() = default;

  virtual const MonitorTexts& Texts() const = 0;
  // Before anything changes: a message when the monitor must not start.
  virtual std::optional<MonitorMessage> CheckBeforeStart() { return std::nullopt; }
  // First thing on the monitor's thread, with its new automation object in the slot: reads
  // what holds for the whole run and checks the conditions. A message ends the monitor.
  virtual std::optional<MonitorMessage> Prepare(AutomationPlugin* plugin) = 0;
  // The pixels ticked condition `n` reads, so that the monitor can read them ahead in one go;
  // nullopt when it cannot say (its probes then read afresh).
  virtual std::optional<PixelRegion> Area(int n) const = 0;
  // Probes ticked condition `n` and logs what it saw; the action's point when the condition holds.
  virtual std::optional<ActionPoint> Evaluate(int n) = 0;
  // After the pause at the end of each pass.
  virtual void PassEnded() {}
};

}  // namespace qs
