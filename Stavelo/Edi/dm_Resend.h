// The resend page's logic: the stored outgoing messages listed newest first, the log numbers of
// the selected one from the EDI library, and the chosen message's stored file written again into
// the folder of the medium the user picks (no envelope).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "EdiFiles.h"
#include "Vcl/Actions.h"

class TfraResend;
class IniHandler;

class TdmResend : public QObject {
public:
  explicit TdmResend(QObject* owner = nullptr);
  ~TdmResend() override;

  // The page's frame (the global one when not set).
  void SetFrame(TfraResend* frame) { frame_ = frame; }
  bool Init(bool first);
  bool ListMessages();
  bool ResendMessage(int index);
  void GetLogNumbers();
  // The type's display text; an unknown type adds an empty entry.
  std::string TypeName(char type);

  void aResendExecute(vcl::TAction* sender);
  void aResendUpdate(vcl::TAction* sender);
  void aCancelExecute(vcl::TAction*) {}
  void lvUzenetekSelectItem(int row, bool selected);

  vcl::TActionList* alResend;
  vcl::TAction* aResend;
  vcl::TAction* aCancel;

  const std::vector<MsgStoreType>& Listed() const { return listed_; }

  static constexpr const char* kCaption = "Újraküldés";

private:
  TfraResend* Frame() const;
  void Bind(TfraResend* frame);

  std::map<char, std::string> typeNames_;
  std::vector<MsgStoreType> listed_;
  bool selected_ = false;
  std::unique_ptr<EdiFiles> files_;
  std::unique_ptr<IniHandler> ediIni_;
  TfraResend* frame_ = nullptr;
  TfraResend* bound_ = nullptr;
};

extern TdmResend* dmResend;
