// The certificate print module: reads one stored certificate with its log, replacement links,
// subjective and measured rows and its proof sheet from stock, fills the one-record print data
// and previews or prints the petrol or diesel layout of the certificate print form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "DbSchema/NOXKNAPLO.h"
#include "Report/RecordTable.h"

class DbHandler;
class TanSharedEx;
class TfrmTanPrintView;

class TdmStatNox : public QObject {
  Q_OBJECT
public:
  using Tanusitvany = dbs::noxknaplo::TANUSITVANY;
  using Minosites = dbs::noxknaplo::MINOSITES;
  using PlakettSzin = dbs::noxknaplo::PLAKETT_SZIN;
  using Hajtoanyag = dbs::noxknaplo::HAJTOANYAG;
  using MotorkivKeverek = dbs::noxknaplo::MOTORKIV_KEVEREK;
  using Besorolas = dbs::noxknaplo::BESOROLAS;
  using GepjFajtak = dbs::noxknaplo::GEPJ_FAJTAK;
  using SzolgHasz = dbs::noxknaplo::SZOLG_HASZ;
  using Osztaly = dbs::noxknaplo::OSZTALY;
  using PlaPotlasOk = dbs::noxknaplo::PLA_POTLAS_OK;
  using MeresTipus = dbs::noxknaplo::MERES_TIPUS;

  static constexpr const char* kInitCaption = "Tanúsítvány nyomtatás inicializáció";
  static constexpr const char* kPrintCaption = "Tanúsítvány nyomtatás";

  explicit TdmStatNox(QObject* owner = nullptr);
  ~TdmStatNox() override;

  // Binds the module to the connection (the first call makes its handler and stock look-up) and
  // loads the code tables; reports its own failures.
  void Init(int32_t connection);
  // Prints the certificate of that id; reports its own failures. Library exceptions reach the
  // caller after the form and data set are released.
  // False when the printout could not run (its failure was shown).
  bool PrintCertificate(const std::string& certificateId, bool preview);

  // The print data: one record while a print runs, closed between prints.
  report::RecordTable cdsTanusitvany{"cdsTanusitvany"};

  const std::string& CertificateId() const { return certificateId_; }
  const Tanusitvany& Certificate() const { return certificate_; }
  int16_t PrintFlags() const { return flags_; }
  const std::string& LayoutKind() const { return layoutKind_; }

  // The code tables as Init loaded them.
  std::vector<Minosites> minosites;
  std::vector<PlakettSzin> plakettSzin;
  std::vector<Hajtoanyag> hajtoanyag;
  std::vector<MotorkivKeverek> motorkivKeverek;
  std::vector<Besorolas> besorolas;
  std::vector<GepjFajtak> gepjFajtak;
  std::vector<SzolgHasz> szolgHasz;
  std::vector<Osztaly> osztaly;
  std::vector<PlaPotlasOk> plaPotlasOk;
  std::vector<MeresTipus> meresTipus;

private:
  void CreateFields();
  void Fill(TfrmTanPrintView& form);
  void FillCertificateFields();
  void FillNames();
  void FillLogAndLinks();
  void FillRest(TfrmTanPrintView& form);
  void SetMeasurementCaptions(TfrmTanPrintView& form);
  void ShowError(const std::string& caption, const std::string& text);

  std::unique_ptr<DbHandler> db_;
  std::unique_ptr<TanSharedEx> stock_;
  bool owned_ = false;
  std::string certificateId_;
  Tanusitvany certificate_{};
  int16_t flags_ = 0;
  // The certificate's proof-sheet type, which picks the layout.
  std::string layoutKind_;
};

// The program-wide module, made at start-up; null while none exists.
extern TdmStatNox* dmStatNox;
