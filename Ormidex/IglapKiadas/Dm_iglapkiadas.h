// The data module of the proof-sheet issue frame (frame type 4): the chosen vehicle under its
// record lock, the vehicle's stored measurements, the logs, proof sheets (the chosen one locked)
// and clerks offered, the measurement map of the chosen measurement, the host's parameters and
// callbacks, and the five actions of the frame's tool bar. Its logic runs without the frame shown.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <QObject>

#include "BlobHandler.h"
#include "OrmidexApi/OrmidexApi.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmFileBlobFld.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmView.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"

class QMenu;
class QAction;
class TfrmIglapKiadas;

namespace vcl {
class TAction;
class TActionList;
class TImageList;
}  // namespace vcl

class TdmIglapKiadas : public QObject {
  Q_OBJECT
public:
  using Row = std::map<std::string, std::string>;

  // Made by the frame, its owner, which publishes it in `dmIglapKiadas`.
  explicit TdmIglapKiadas(TfrmIglapKiadas* owner);
  ~TdmIglapKiadas() override;

  vcl::TImageList* ImageList1;
  vcl::TActionList* ActionList1;
  vcl::TAction* aJarmuKeres;
  vcl::TAction* aSaveTan;
  vcl::TAction* aPrePrint;
  vcl::TAction* aCsakMeres;
  vcl::TAction* aCancel;
  QMenu* mnTool;
  QAction* Rendszmszerintikeress1;
  QAction* Alvzszmszerintikeress1;

  RdmView CarView;
  DbDescription MuszerDb;
  DbDescription NaploDb;
  RdmTable XmlBlobHeaderTable;
  RdmTable MttTable;
  RdmFileBlobFld XmlBlobFld;
  RdmTable TanMezoTable;

  // The chosen vehicle's GEPJARMU fields, written only by a successful SetGepj.
  std::string GjId, MkkId, GjfId, HaId, SzhId, KvoId, BesId, GjRendszam, GjGyartmany, GjTipuskod, GjGyartmanykod,
      GjKivitelkod, GjTipus, GjKivitel, GjAlvazszam, GjMotorszam, GjMotorkod;
  int32_t GjGyartasiev = 0;
  int32_t GjForgalomba = 0;
  std::string KdbId, GjTurbo;

  std::map<int, Row> MeresRows;
  std::map<std::string, Row> NaploRows;
  std::map<std::string, Row> IglapRows;
  std::map<int, Row> UgyintezoRows;
  QelMuszMap MuszMap;
  std::string PreviewText;
  QelTanusBase TanusBase;
  BlobHandler Attachments;
  std::string UgyintezoId;
  bool CsakMeres = false;
  int32_t GepjLockNo = -1;
  int32_t IglapLockNo = -1;
  long XbhId = 0;
  bool XbhMeres = false;
  bool CsakMeresParam = true;
  KvqSaveCallback SaveCallback = nullptr;
  KvqSaveCallback PrintCallback = nullptr;
  void* SaveUserData = nullptr;
  void* PrintUserData = nullptr;
  std::string PresetGjId;
  KvqFrameClosedCallback FrameClosedCallback = nullptr;
  bool SubWin = false;
  // The parameters of the last issue, built afresh by each.
  QelMuszMap::SaveParams SaveParams;

  void Init(bool first);
  void SetGepj(const std::string& gjId);
  bool HideFrame();
  void SearchVehicle(const std::string& fieldName);
  void SetLogLevel(int level);
  void RefreshActions();

  void aJarmuKeresExecute();
  void aJarmuKeresUpdate();
  void aCancelExecute();
  void aCancelUpdate();
  void aPrePrintUpdate();
  void aSaveTanExecute();
  void aSaveTanUpdate();
  void aCsakMeresExecute();
  void aCsakMeresUpdate();
  void Rendszmszerintikeress1Click();
  void Alvzszmszerintikeress1Click();

  // The lists of logs, sheets and clerks.
  void FillNaploCombo();
  void FillIglapCombo(const std::string& naploSzam);
  void FillUgyintezoCombo(bool reload);
  void SelectUgyintezo(int index);
  void SelectIglap(const std::string& iglapSzam);
  void SetMunkalapSzam(const std::string& munkalapSzam);

  // The stored measurements of the vehicle.
  void LoadMeresek();
  std::string GetMeresRowId(int row, bool& isXbh);
  bool LoadMtt(const std::string& mttId, std::string& error);
  bool LoadXbh(long xbhId, std::string& error);
  bool HasLambdaCheck();

  // The map setters the frame's issue fields use.
  void SetNaploSzam(const std::string& number);
  void SetLejartIglap(const std::string& number);
  void SetCsakMeres(bool on, bool reloadClerks);
  std::string GetOsszesenEredmeny();

  // Validity, plaque colour and the certificate preview.
  void RefreshPreview();
  void SetPlakettSzin();
  // 0 when the placeholder was found and filled, 1 when not.
  int ReplacePreviewField(const std::string& placeholder);
  void ClearPreview();

private:
  TfrmIglapKiadas* Frame() const { return frame_; }
  // Releases a record lock of NOXKNAPLO's table; a number of -1 holds nothing.
  void Release(const char* table, int32_t& lockNo);
  void Failed(const std::exception& e);
  // The two search menu items: the search, then the issue fields reset whatever was chosen.
  void SearchFromMenu(const std::string& fieldName);

  // Inside the issue's transaction: takes the vehicle's and the sheet's locks again (granted when
  // this connection holds them); false with the refusal's text when another workplace holds one.
  bool RelockForIssue(std::string& refusal);
  // The server clock's seconds since 1970.
  int64_t ServerSeconds();

  TfrmIglapKiadas* frame_;
  bool bound_ = false;
  // The sheet number whose lock IglapLockNo is.
  std::string lockedIglapSzam_;
  // A sheet lock the issue took beside IglapLockNo; -1 when none.
  int32_t issueSheetLockNo_ = -1;
};

// The library's one proof-sheet data module; null while the frame does not exist.
extern TdmIglapKiadas* dmIglapKiadas;
