#!/usr/bin/env bash
# The house checks themselves, on small trees made here: each rule they enforce must fail on a
# file that breaks it and pass the files that keep it.
# Usage: checks_test.sh SOURCE_ROOT PYTHON3 CLANG_FORMAT
set -euo pipefail
root="$1"
python="$2"
clang_format="$3"
here="$root/tests/house"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

put() {  # put FILE LINE... : writes the lines into $work/tree/FILE
  local file="$work/tree/$1"
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}

# --- Direction of includes ---
put src/core/text.h '#pragma once' '#include <vector>' '#include "core/ini.h"'
put src/core/ini.h '#pragma once'
put src/automation/search/find.cpp '#include "../sim/desk.h"' '#include "script/line.h"'
put src/app/cli/main.cpp '#include <X11/Xlib.h>' '#include "automation/x11/x11.h"' '#include "runner/alsa/sound.h"'
put src/app/gui/window.cpp '#include <QApplication>' '#include "app/cli/options.h"' '#include "binding/bind.h"'
put tests/gui/window_test.cpp '#include <QTest>' '#include "app/gui/window.h"'
put src/automation/x11/x11.cpp '#include <X11/Xlib.h>' '#include "automation/plugin.h"'
put src/runner/alsa/sound.cpp '#include <alsa/asoundlib.h>' '#include "runner/run.h"'
if ! out="$("$python" "$here/check_includes.py" "$work/tree")"; then
  fail "a tree that keeps the rules was refused: $out"
fi

put src/core/bad.cpp '#include "core/ini.h"' '#include "runner/run.h"' '  #  include <X11/Xlib.h>' '#include <QString>' \
  '#include <xcb/xcb.h>'
put src/script/bad.h '#include "../watch/colour.h"'
put src/automation/sim/bad.cpp '#include "automation/x11/x11.h"'
put src/automation/x11/bad.cpp '#include "runner/run.h"'
put src/watch/bad.cpp '#include "runner/alsa/sound.h"' '#include "app/cli/main.h"'
put src/misc/stray.cpp '#include <vector>'
put src/app/cli/bad.cpp '#include <QWidget>'
put tests/runner/bad_test.cpp '#include <vector>' '#include <QObject>'
expected=(
  'src/app/cli/bad.cpp:1: includes <QWidget>: only src/app/gui includes Qt'
  'tests/runner/bad_test.cpp:2: includes <QObject>: only the Qt tests include Qt'
  'src/automation/sim/bad.cpp:1: includes "automation/x11/x11.h": only the program and automation/x11 itself include the automation/x11 backend'
  'src/automation/x11/bad.cpp:1: includes "runner/run.h": runner is above automation'
  'src/core/bad.cpp:2: includes "runner/run.h": runner is above core'
  'src/core/bad.cpp:3: includes <X11/Xlib.h>: the core includes no Qt, X11, XCB or ALSA headers'
  'src/core/bad.cpp:4: includes <QString>: the core includes no Qt, X11, XCB or ALSA headers'
  'src/core/bad.cpp:5: includes <xcb/xcb.h>: the core includes no Qt, X11, XCB or ALSA headers'
  'src/misc/stray.cpp: not in a layer'"'"'s folder (core, script, automation, runner, watch, binding, hotkey, app)'
  'src/script/bad.h:1: includes "../watch/colour.h": watch is above script'
  'src/watch/bad.cpp:1: includes "runner/alsa/sound.h": only the program and runner/alsa itself include the runner/alsa backend'
  'src/watch/bad.cpp:2: includes "app/cli/main.h": app is above watch'
)
if out="$("$python" "$here/check_includes.py" "$work/tree")"; then
  fail "wrong-way includes passed"
fi
got="$(grep -v 'files checked' <<<"$out" | sort)"
want="$(printf '%s\n' "${expected[@]}" | sort)"
if [ "$got" != "$want" ]; then
  fail "the include check reported:"$'\n'"$got"$'\n'"instead of:"$'\n'"$want"
fi

# --- Control names ---
names="$work/names"
putn() {  # putn FILE LINE... : writes the lines into $names/FILE
  local file="$names/$1"
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}
putn src/core/control_names.h '#pragma once' 'namespace qs::control {' \
  'inline constexpr char 按钮_开始[] = "按钮_开始";' \
  'inline constexpr char 编辑框_延时[] = "编辑框_延时";' \
  'inline constexpr int kConditionCount = 2;' \
  'inline constexpr const char* kMonitorWords[] = {"找色", "找图"};' \
  'inline constexpr ConditionPartName kConditionPartNames[] = {{ConditionPart::kTick, "选择框_", "条件"}};' '}'
putn src/core/windows/main.cpp 'void Add() {' '  Button(control::按钮_开始, "开始");' '  Edit(control::编辑框_延时, "");' \
  '  Label("标签1", "延时");  // "编辑框_不查" in a comment' '}'
putn src/runner/run.cpp '#include "core/control_names.h"' 'void Run() {' '  Click(control::按钮_开始);' \
  '  Press(ConditionControl(MonitorPage::kColour, ConditionPart::kTick, 1), "编辑框_");  // a bare kind is a piece' \
  '  Show("选择框窗口");  // a window, not a control' '}'
putn tests/runner/run_test.cpp 'TEST(Run, Runs) { Click("标签1"); Tick("选择框_找图条件2"); }'
putn tests/gui/own_test.cpp '// check_control_names: own controls - made up here.' 'Make("按钮_甲");'
putn tests/e2e/gui/test_main.py 'def test_start(app):' '    app.click("按钮_开始")  # 按钮_注释 is a comment' \
  '    for n in (1, 2):' '        app.tick(f"选择框_找色条件{n}")'
putn tests/e2e/program_tests.sh 'click 按钮_开始  # 按钮_注释' 'tick "选择框_找图条件1"'
if ! out="$("$python" "$here/check_control_names.py" "$names")"; then
  fail "a tree whose control names keep the rules was refused: $out"
fi

sed -i 's|^inline constexpr int kConditionCount|inline constexpr char 按钮_停止[] = "按钮_停只";\ninline constexpr char 按钮_死[] = "按钮_死";\ninline constexpr int kConditionCount|' \
  "$names/src/core/control_names.h"
sed -i 's|^void Add() {|void Add() {\n  Button(control::按钮_停止, "停止");|' "$names/src/core/windows/main.cpp"
putn src/watch/bad.cpp 'void Bad() {' '  Click("按钮_开始");' '  Tick("选择框_找色条件1");' '  Read("标签12");' '}'
putn tests/runner/bad_test.cpp 'TEST(Run, Typo) {' '  Click("按钮_开使");' '}'
putn tests/e2e/gui/test_bad.py 'def test_typo(app):' '    app.click("按钮_开使")' '    app.tick(f"选择框_找色条{n}")'
putn tests/e2e/bad.sh 'click 按钮_开使'
expected=(
  'src/core/control_names.h:5: 按钮_停止 is declared as "按钮_停只": the identifier must be the name'
  'src/core/control_names.h:6: 按钮_死 is declared but no window table uses it'
  'src/watch/bad.cpp:2: the control name "按钮_开始" is written as a literal; use control::按钮_开始'
  'src/watch/bad.cpp:3: the control name "选择框_找色条件1" is written as a literal; use a symbol of control_names.h'
  'src/watch/bad.cpp:4: the control name "标签12" is written as a literal; use a symbol of control_names.h'
  'tests/runner/bad_test.cpp:2: "按钮_开使" looks like a control name but no window table holds it'
  'tests/e2e/gui/test_bad.py:2: "按钮_开使" looks like a control name but no window table holds it'
  'tests/e2e/gui/test_bad.py:3: "选择框_找色条" looks like a control name but no window table holds it'
  'tests/e2e/bad.sh:1: "按钮_开使" looks like a control name but no window table holds it'
)
if out="$("$python" "$here/check_control_names.py" "$names")"; then
  fail "misused control names passed"
fi
got="$(sort <<<"$out")"
want="$(printf '%s\n' "${expected[@]}" | sort)"
if [ "$got" != "$want" ]; then
  fail "the control name check reported:"$'\n'"$got"$'\n'"instead of:"$'\n'"$want"
fi

# --- Format ---
mkdir -p "$work/fmt"
cp "$root/.clang-format" "$work/fmt/"
mkdir -p "$work/fmt/src/core" "$work/fmt/tools"
printf 'int Add(int a, int b) { return a + b; }\n' >"$work/fmt/src/core/good.cpp"
printf 'int  Add(int a,int b){\nreturn a+b;}\n' >"$work/fmt/tools/bad.h"
if out="$(bash "$here/check_format.sh" "$work/fmt" "$clang_format" 2>&1)"; then
  fail "an unformatted file passed the format check"
fi
grep -qx '  tools/bad.h' <<<"$out" || fail "the format check did not name tools/bad.h: $out"
grep -q 'good.cpp' <<<"$out" && fail "the format check named a formatted file: $out"
rm "$work/fmt/tools/bad.h"
bash "$here/check_format.sh" "$work/fmt" "$clang_format" >/dev/null || fail "a formatted tree failed the format check"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "the house checks catch what they should"
