// Typing a system text into a widget as key presses, accented letters included (QTest's own
// typing knows only ASCII).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <string>

#include "Vcl/Text.h"

namespace mdtest {

inline void TypeText(QWidget* widget, const std::string& text) {
  for (const QChar ch : vcl::ToQt(text)) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

}  // namespace mdtest
