// What the master-data pages share: the records of the master-data database under the names the
// pages use, the fixed identifiers of employee and partner types, and the bounded copies between
// fixed text fields and strings.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "DbSchema/NOXKALAP.h"

namespace masterdata {

// The master-data database's kind in the database handler.
inline constexpr int kAlap = 21;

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
// The reason ("Oka") and time ("Ido") rows share one layout each; the lists differ by record.
using Oka = dbs::noxkalap::OKA_MASTIP_MASMV;
using Ido = dbs::noxkalap::IDO_MASTIP_MASMV;

// Employee types.
inline constexpr char kIssuerType[] = "00000000000000000000001";
inline constexpr char kClerkType[] = "00000000000000000000002";
// Partner types: the inspection station and the site that runs it.
inline constexpr char kStationPartnerType[] = "00000000000000000000002";
inline constexpr char kSitePartnerType[] = "00000000000000000000001";

// The text of a fixed field: up to its first zero byte, never past its width.
template <size_t N>
std::string Text(const char (&field)[N]) {
  const void* end = std::memchr(field, 0, N);
  return std::string(field, end != nullptr ? static_cast<const char*>(end) - field : N);
}

// Writes a text into a fixed field, cut to width - 1 and zero-padded.
template <size_t N>
void SetText(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

// The 23-character identifiers compare as whole texts.
template <size_t N>
bool SameId(const char (&field)[N], const char* id) {
  return Text(field) == id;
}

}  // namespace masterdata
