#pragma once

#include "core/control_names.h"
#include "runner/run_mode.h"
#include "script/script_list.h"

namespace qs {

// The script lists the runs read, one per run mode. Every sub-script run, at any depth and
// from any thread, shares the one sub-script list.
struct ScriptLists {
  ScriptList main{control::超级列表框_脚本};
  ScriptList colour_monitor{control::超级列表框_找色脚本};
  ScriptList picture_monitor{control::超级列表框_找图脚本};
  ScriptList sub{control::超级列表框_子脚本};
  ScriptList editor{control::超级列表框_脚本编辑};
  ScriptList advanced_editor{control::超级列表框_脚本编辑};  // the advanced editor window's own list

  ScriptList& ForMode(RunMode mode);
};

}  // namespace qs
