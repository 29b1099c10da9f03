// The import of an imported certificate's B1 element into its measurement map: the first run alone,
// with its accelerations.
#pragma once

#include "SectionImport.h"

// `kinds`: the b1 elements below the certificate element, of which the first is read. Fields
// written before a refusal stay; the caller rolls the certificate back.
void ImportB1Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map);
// The same, the allowed kinds asked of `query`.
void ImportB1Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const section::KindQuery& query);
