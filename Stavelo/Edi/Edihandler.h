// The layer between the station and the EDI library: the station's EDI folders, moving message
// files between them and a transfer folder, archiving sent files, the library's send and receive
// with the text of the last failure, and the library's processing report shown after a receive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QelUtils/IniHandler.h"
#include "Win/TDateTime.h"

class EdiHandler {
public:
  virtual ~EdiHandler();
  virtual bool LoadFromDisk(const std::string& folder) = 0;
  virtual bool WriteToDisk(const std::string& folder) = 0;
  virtual bool Receive() = 0;
  virtual bool Send(const std::string& code, const std::vector<std::string>* lines) = 0;
  virtual bool Archive(TDateTime& date) = 0;
  virtual std::string GetLastError() = 0;
  virtual std::string GetOutDir() = 0;
  virtual std::string GetInDir() = 0;
  virtual std::string GetArchiveDir() = 0;
  // The "*.dat" files the last Send created in the output folder.
  virtual std::vector<std::string> GetSentFiles() const = 0;
  // Hands over only the named files of the output folder (those of one send).
  virtual bool WriteToDisk(const std::string& folder, const std::vector<std::string>& names) = 0;
  // The files the last hand-over wrote into its folder.
  virtual std::vector<std::string> GetHandedFiles() const = 0;
};

class EdiHandlerEx : public EdiHandler {
public:
  // The settings object is borrowed and must outlive the handler. Initialises the library with
  // the connection; its result is not looked at.
  EdiHandlerEx(IniHandler* settings, int32_t connection);
  ~EdiHandlerEx() override;

  bool LoadFromDisk(const std::string& folder) override;
  bool WriteToDisk(const std::string& folder) override;
  bool Receive() override;
  bool Send(const std::string& code, const std::vector<std::string>* lines) override;
  bool Archive(TDateTime& date) override;
  std::string GetLastError() override { return lastError_; }
  std::string GetOutDir() override;
  std::string GetInDir() override;
  std::string GetArchiveDir() override;
  std::vector<std::string> GetSentFiles() const override { return sentFiles_; }
  bool WriteToDisk(const std::string& folder, const std::vector<std::string>& names) override;
  std::vector<std::string> GetHandedFiles() const override { return handedFiles_; }

  // Where the processing report is shown (title, text); the shell sets the report form's preview.
  using ReportViewer = std::function<void(const std::string& title, const std::string& text)>;
  static void SetReportViewer(ReportViewer viewer);
  static ReportViewer GetReportViewer();
  // Whether the folder holds a message file ("*.dat") to read.
  static bool HasMessageFiles(const std::string& folder);

  // The folder rule: root, one separator, the folder's value; "\" and "/" both separate; made
  // absolute against the data folder; no trailing separator. Empty stays empty.
  static std::string ComposeFolder(const std::string& root, const std::string& sub);
  static std::string NormaliseFolder(const std::string& folder);

private:
  std::string Folder(const char* key);
  bool Handover(const std::string& folder, const std::vector<std::string>* names);
  std::string LibraryError();

  IniHandler* settings_;
  std::string lastError_;
  std::vector<std::string> sentFiles_;
  std::vector<std::string> handedFiles_;
};

EdiHandler* NewEdiHandlerEx(IniHandler* settings, int32_t connection);
