// What the master-data pages share: the records of the master-data database under the names the
// pages use, the fixed identifiers of employee and partner types, and the bounded copies between
// fixed text fields and strings.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "DbIds/FixedIds.h"
#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "FieldText.h"

namespace masterdata {

// The master-data database's kind in the database handler.
inline constexpr int kAlap = 21;
// The log database's kind: clients and their contact links live there.
inline constexpr int kNaplo = 22;

using Dolgozo = dbs::noxkalap::DOLGOZO;
using Cimek = dbs::noxkalap::CIMEK;
using Elerhetoseg = dbs::noxkalap::ELERHETOSEG;
using Eler_tipus = dbs::noxkalap::ELER_TIPUS;
using Dolg_eler = dbs::noxkalap::DOLG_ELER;
using Felhasznalo = dbs::noxkalap::FELHASZNALO;
using Dolgozo_tipus = dbs::noxkalap::DOLGOZO_TIPUS;
using Dolgozo_mv_tipus = dbs::noxkalap::DOLGOZO_MV_TIPUS;
using Dolgozo_megvonas = dbs::noxkalap::DOLGOZO_MEGVONAS;
using Oklev_erv_kat = dbs::noxkalap::OKLEV_ERV_KAT;
using Dolg_oklev = dbs::noxkalap::DOLG_OKLEV;
using Partner = dbs::noxkalap::PARTNER;
using Telephely_Jog_Kat = dbs::noxkalap::TELEPHELY_JOG_KAT;
using Telephely_Jog = dbs::noxkalap::TELEPHELY_JOG;
using PrintInfo = dbs::noxkalap::PRINTINFO;
using UgyfBefizTip = dbs::noxkalap::UGYFBEFIZTIP;
using Ugyfel = dbs::noxknaplo::UGYFEL;
using Ugyf_eler = dbs::noxknaplo::UGYF_ELER;
using Gepjarmu = dbs::noxknaplo::GEPJARMU;
using Gepj_ugyfel = dbs::noxknaplo::GEPJ_UGYFEL;
using Gepj_fajtak = dbs::noxknaplo::GEPJ_FAJTAK;
using Hajtoanyag = dbs::noxknaplo::HAJTOANYAG;
using Szolg_hasz = dbs::noxknaplo::SZOLG_HASZ;
using Motorkiv_keverek = dbs::noxknaplo::MOTORKIV_KEVEREK;
using Osztaly = dbs::noxknaplo::OSZTALY;
using Besorolas = dbs::noxknaplo::BESOROLAS;
using Hajt_Iglap = dbs::noxknaplo::HAJT_IGLAP;
using Motkev_ervkap = dbs::noxknaplo::MOTKEV_ERVKAP;
using Oszt_Besor = dbs::noxknaplo::OSZT_BESOR;
using Ervenyes_kapcs = dbs::noxknaplo::ERVENYES_KAPCS;
using Muszer_Tanusitvany = dbs::noxknaplo::MUSZER_TANUSITVANY;
// The reason ("Oka") and time ("Ido") rows share one layout each; the lists differ by record.
using Oka = dbs::noxkalap::OKA_MASTIP_MASMV;
using Ido = dbs::noxkalap::IDO_MASTIP_MASMV;

using fieldtext::SetText;
using fieldtext::Text;

// The 23-character identifiers compare as whole texts.
template <size_t N>
bool SameId(const char (&field)[N], const char* id) {
  return Text(field) == id;
}

}  // namespace masterdata
