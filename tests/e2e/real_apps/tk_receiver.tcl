# A Tk window with a button and an entry that writes what reaches it, one line each, to a file:
#   ready X Y W H   (the button in the window's client coordinates), clicked, text CONTENT, key Return
# Usage: wish tk_receiver.tcl REPORT_FILE TITLE
set report [open [lindex $argv 0] a]
fconfigure $report -buffering line -encoding utf-8
proc say {line} {
  global report
  puts $report $line
}
wm title . [lindex $argv 1]
# The button takes no focus when clicked, so typed text goes to the entry whatever the clicks do.
button .button -text Press -takefocus 0 -command {say clicked}
entry .entry -width 30 -textvariable content
pack .button .entry -padx 20 -pady 20
trace add variable content write {apply {{args} {global content; say "text $content"}}}
bind .entry <KeyPress-Return> {say "key Return"}
focus .entry
tkwait visibility .button
update
say "ready [expr {[winfo rootx .button] - [winfo rootx .]}] [expr {[winfo rooty .button] - [winfo rooty .]}]\
 [winfo width .button] [winfo height .button]"
