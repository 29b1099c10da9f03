// The station's host of the instrument library: the library on the station's connection with its
// proof-sheet frame (4) docked in the instrument-certificate page, the save and print callbacks
// that bill and print the receipt of a certificate the library stores, the reprint, lambda print
// and hand-over actions, the start-up of the library's measurement sender, and the end of the
// library's use of the connection.
#pragma once

#include <functional>
#include <string>

#include <QObject>
#include <QPointer>

#include "ETanKiadServices.h"

class QWidget;
class TdmShared;

class TdmETanKiad : public QObject {
  Q_OBJECT
public:
  // The library's answer when the user keeps its frame open.
  static constexpr int kFrameKept = 40000;

  explicit TdmETanKiad(TdmShared* shared, QObject* parent = nullptr);
  ~TdmETanKiad() override;

  void SetServices(ETanKiadServices services) { services_ = std::move(services); }
  // The application window and the page's panel whose handles the library is given.
  void SetWindows(QWidget* application, QWidget* panel);
  // How a library that cannot share the connection at start-up ends the program.
  void SetTerminate(std::function<void()> terminate) { terminate_ = std::move(terminate); }

  // startUp: connects the library, embeds frame 4 and registers the callbacks; otherwise shows
  // frame 4. 0, or the failed connection's code (the program is told to end).
  int Init(bool startUp);
  // The page's leave callback: asks the library to close frame 4; 0 closed, 40000 kept open.
  int HideCertificateFrame(QObject* sender);
  // The library's callbacks; userData is the module.
  static int OnCertificateSaved(const char* certificateId, void* userData);
  static int OnCertificatePrint(const char* certificateId, void* userData);

  // Right 91 at start-up: a second hand-over of the connection, the library without a frame and
  // its measurement sender with the [XML] settings. False when the library cannot share the
  // connection (the program stops).
  bool StartXml();
  // The actions: reprint a stored certificate, print a measurement's lambda check, hand a vehicle
  // over to the external measuring program. A connection the library cannot share abandons them.
  void Reprint();
  void LambdaPrint();
  void HandOver();

  // The end of the library's use of the connection: DeInit when initialised, CloseConnection when
  // connected; once, before the station logs out.
  void Release();

  bool Connected() const { return connected_; }
  bool Initialised() const { return initialised_; }

private:
  struct Reads;
  int Read(const std::string& certificateId, Reads& reads) const;
  int Saved(const std::string& certificateId);
  int Printed(const std::string& certificateId);
  // Calls `body` catching everything: a plain code returns it, any other failure shows its text
  // (after the transaction) and returns 1.
  int Guarded(const char* caption, const std::function<int()>& body);
  // Shows the information window once the library's transaction has ended and none of its modal
  // windows is open.
  void ShowAfterTransaction(const std::string& caption, const std::string& text);
  int Connect();
  void PassToken();
  // Connect, Init on Panel1 with frame 4, frame 4's mode, a new token; false when not connected.
  bool PrepareReprint();

  TdmShared* shared_;
  ETanKiadServices services_;
  QPointer<QWidget> application_;
  QPointer<QWidget> panel_;
  std::function<void()> terminate_;
  bool connected_ = false;
  bool initialised_ = false;
};

extern TdmETanKiad* dmETanKiad;
