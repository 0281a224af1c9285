#pragma once
// A box that is ticked when the user moves into a field that belongs to it
// (typing a one-file name, or a trim length, means the option is wanted).

class QAbstractButton;
class QWidget;

void tickOnFocus(QWidget& field, QAbstractButton& box);
