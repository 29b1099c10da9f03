/* The C interface of libpellix.so, the XML interface library that outside programs load to push
   XML documents into the station's databases. The function types and the result codes are the
   one contract between the library and whoever binds it by these plain names. Texts are
   zero-terminated 8-bit strings; the library's own texts are Windows-1250. */
#pragma once
#ifdef __cplusplus
extern "C" {
#endif

/* The result codes; PellixGetErrorText gives the text of the last failure. */
enum PellixResultCode {
  PELLIX_OK = 0,
  PELLIX_UNKNOWN_CODE = 1,
  PELLIX_XML_PLATFORM = 2,    /* the XML parser platform did not start */
  PELLIX_NOT_INITIALISED = 3, /* a call before a successful Pellix_Initialize */
  PELLIX_NO_SYNC_OBJECT = 4,  /* the session lock could not be made */
  PELLIX_TIMEOUT = 5,         /* the session lock was not obtained in time */
  PELLIX_NOT_LOGGED_IN = 6,   /* login failed or the databases could not be opened */
  PELLIX_BAD_QUERY_TYPE = 7,
  PELLIX_BAD_QUERY_VALUE = 8,
  PELLIX_UNKNOWN_DOCUMENT = 9,
  PELLIX_NO_DATA = 10,
  PELLIX_DOCUMENT_NOT_MADE = 11,
  PELLIX_UNHANDLED = 12,
  PELLIX_NO_DOM = 13,
  PELLIX_OUT_OF_MEMORY = 14,
  PELLIX_XML_ERROR = 15, /* parse and validation errors, refused documents */
  PELLIX_DOM_ERROR = 16,
  PELLIX_DATA_ERROR = 17 /* database errors, bad input found by an importer */
};
#define PELLIX_CODE_COUNT 18

/* Logs in once; interactive non-zero makes one attempt as well (the library shows no dialog). */
typedef int PellixFn_Initialize(const char* userName, const char* password, const char* clientName, int interactive,
                                const char* schemaPrefix);
/* Imports one document; *result receives the library's result document (not to be freed). */
typedef int PellixFn_WriteXmlStream(const char* documentName, const char* xmlText, char** result);
/* Answers one query document; *result receives the library's answer document (not to be freed). */
typedef int PellixFn_ReadXmlStream(const char* documentName, const char* queryText, char** result);
/* The text of the last failure, emptied by the call. */
typedef const char* PellixFn_GetErrorText(void);
typedef int PellixFn_Terminate(void);

#ifdef __cplusplus
}
#endif
