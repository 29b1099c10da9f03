// The import of an imported certificate's A2 element into its measurement map.
#pragma once

#include "SectionImport.h"

// `kinds`: the a2 elements below the certificate element, of which the first is read. Fields
// written before a refusal stay; the caller rolls the certificate back.
void ImportA2Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map);
// The same, the allowed kinds asked of `query`.
void ImportA2Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const section::KindQuery& query);
