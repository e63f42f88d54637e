#pragma once

class QWidget;

namespace qs {

// Lays the text of a control out inside the box its table gives it; the box itself never
// moves or grows. One rule for every control that shows a text (labels, buttons, check boxes,
// radio buttons, group boxes, drop-downs):
// - a label whose box holds two lines or more wraps its text, from the top left;
// - a line that is longer than its box is drawn shortened: blanks at its ends go first, then
//   the middle gives way to an elision mark, so that both ends of the text remain (a status
//   text keeps what it is about and how it ended: "…注册失败!");
// - a control whose text is shortened or cut carries the whole text in its tooltip;
// - a drop-down's open list is wide enough for its widest item, and the box's tooltip holds
//   the current item's whole text when the box shortens it.
//
// PrepareTextFit is called once, when the control has its place; FitText whenever the text,
// the items or the current item change (a drop-down follows the user's own choice itself).
void PrepareTextFit(QWidget* control);
void FitText(QWidget* control);

}  // namespace qs
