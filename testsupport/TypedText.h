// Typing a system text into a widget as a person's key presses, accented letters included (QTest's
// own typing knows only Latin-1): each character goes as a press and a release with its text.
#pragma once

#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include "Vcl/Text.h"

namespace qeltest {

inline void TypeText(QWidget* widget, const std::string& text) {
  for (const QChar ch : vcl::ToQt(text)) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

}  // namespace qeltest
