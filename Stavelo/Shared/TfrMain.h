// The placeholder frames of the navigation headers: the first four fill the work area with one
// picture each, the fifth is an empty red area.
#pragma once

#include <QWidget>

class QLabel;

class TfrMainPicture : public QWidget {
  Q_OBJECT
public:
  // `picture` chooses one of the four pictures (1 to 4).
  TfrMainPicture(QWidget* owner, int picture, const char* name);
  QLabel* Image() const { return Image1; }

private:
  QLabel* Image1;
};

class TfrMain1 : public TfrMainPicture {
  Q_OBJECT
public:
  explicit TfrMain1(QWidget* owner = nullptr) : TfrMainPicture(owner, 1, "frMain1") {}
};

class TfrMain2 : public TfrMainPicture {
  Q_OBJECT
public:
  explicit TfrMain2(QWidget* owner = nullptr) : TfrMainPicture(owner, 2, "frMain2") {}
};

class TfrMain3 : public TfrMainPicture {
  Q_OBJECT
public:
  explicit TfrMain3(QWidget* owner = nullptr) : TfrMainPicture(owner, 3, "frMain3") {}
};

class TfrMain4 : public TfrMainPicture {
  Q_OBJECT
public:
  explicit TfrMain4(QWidget* owner = nullptr) : TfrMainPicture(owner, 4, "frMain4") {}
};

class TfrMain5 : public QWidget {
  Q_OBJECT
public:
  explicit TfrMain5(QWidget* owner = nullptr);
};

// The clerk's view: an empty frame.
class TfrUgyintezoNezet : public QWidget {
  Q_OBJECT
public:
  explicit TfrUgyintezoNezet(QWidget* owner = nullptr);
};

extern TfrUgyintezoNezet* frUgyintezoNezet;
