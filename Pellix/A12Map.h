// The import of an imported certificate's A1 element into its measurement map.
#pragma once

#include "SectionImport.h"

// `kinds`: the a1 elements below the certificate element, of which the first is read. Fields
// written before a refusal stay; the caller rolls the certificate back.
void ImportA1Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map);
// The same, the allowed kinds asked of `query`.
void ImportA1Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const section::KindQuery& query);
