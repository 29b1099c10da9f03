// Types a user and password into the real login dialog once it is shown and presses OK, as a
// clerk does at the start of the program.
#pragma once

#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Vcl/Text.h"

namespace shelltest {

class LoginTyper : public QObject {
public:
  LoginTyper(const std::string& user, const std::string& password) : user_(user), password_(password) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Type(); });
    timer_.start();
  }
  int typed = 0;

private:
  void Type() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || dialog->objectName() != "RdmLogin") return;
    auto* user = dialog->findChild<QLineEdit*>("edUserName");
    auto* password = dialog->findChild<QLineEdit*>("edPassword");
    auto* ok = dialog->findChild<QPushButton*>("btOk");
    if (user == nullptr || password == nullptr || ok == nullptr) return;
    user->setFocus();
    QTest::keyClicks(user, vcl::ToQt(user_));
    QTest::keyClicks(password, vcl::ToQt(password_));
    ++typed;
    timer_.stop();
    QTest::mouseClick(ok, Qt::LeftButton);
  }
  std::string user_, password_;
  QTimer timer_;
};

}  // namespace shelltest
