// The controls of the portfolio dialogs, made at their template places in
// dialog units of the dialog's font and named by their ids ("button1",
// "edit1034"). Each is owned by dialog; make them in tab order.
#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pw {

QPushButton* MakeDialogButton(QWidget* dialog, int id, const char* text, int left, int top,
                              int width, int height);
// A static text; text is Windows-1252.
QLabel* MakeDialogLabel(QWidget* dialog, const char* text, int left, int top, int width,
                        int height);
QLineEdit* MakeDialogEdit(QWidget* dialog, int id, int left, int top, int width, int height);

}  // namespace pw
