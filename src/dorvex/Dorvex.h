#ifndef DORVEX_H
#define DORVEX_H
/* The Dorvex file-utility library: plain C exports over byte strings in the system's ANSI code
   page (CP932 here). Returned texts belong to the library, one buffer per function and thread;
   an empty result comes back as " ". */
#include <stdint.h>

#ifdef _WIN32
#define DORVEX_CALL __stdcall
#define DORVEX_API
#else
#define DORVEX_CALL
#define DORVEX_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* -1 true, 0 false. */
DORVEX_API int32_t DORVEX_CALL FileMatch(const char* path);
DORVEX_API int32_t DORVEX_CALL FolderMatch(const char* path);

DORVEX_API const char* DORVEX_CALL GetDriveName(const char* path);
DORVEX_API const char* DORVEX_CALL GetPathName(const char* path);
DORVEX_API const char* DORVEX_CALL GetFileName(const char* path);
DORVEX_API const char* DORVEX_CALL GetFileExt(const char* path);
DORVEX_API const char* DORVEX_CALL ChgFileExt(const char* path, const char* newExt);

DORVEX_API void DORVEX_CALL MakeDir(const char* path);
DORVEX_API int32_t DORVEX_CALL GetFiles(const char* folder, const char* mask);

/* 0 when the whole operation was carried out; confirm is read from its low byte. */
DORVEX_API int32_t DORVEX_CALL CopyFile(const char* source, const char* destination, int32_t confirm);
DORVEX_API int32_t DORVEX_CALL DeleteFile(const char* path, int32_t confirm);

/* 1 when the shortcut file was written, 0 when it was not. */
DORVEX_API uint8_t DORVEX_CALL MakeProgramShortCut(const char* linkName, const char* target,
                                                   const char* description, const char* workFolder);
DORVEX_API uint8_t DORVEX_CALL MakeStartMenuShortCut(const char* linkName, const char* target,
                                                     const char* description, const char* workFolder);
DORVEX_API uint8_t DORVEX_CALL MakeStartUpShortCut(const char* linkName, const char* target,
                                                   const char* description, const char* workFolder);
DORVEX_API uint8_t DORVEX_CALL MakeRecentShortCut(const char* linkName, const char* target,
                                                  const char* description, const char* workFolder);
DORVEX_API uint8_t DORVEX_CALL MakeSendtoShortCut(const char* linkName, const char* target,
                                                  const char* description, const char* workFolder);

#ifdef __cplusplus
}
#endif

/* Result codes of CopyFile and DeleteFile besides 0 (those of the shell where it has them). */
#define DORVEX_ERR_NOT_FOUND 0x02       /* the source matched nothing */
#define DORVEX_ERR_SAME_FILE 0x71       /* source and destination are one file */
#define DORVEX_ERR_BAD_ARGUMENT 0x7C    /* an empty or unusable path */
#define DORVEX_ERR_CANCELLED 0x4C7      /* would replace a file while asked to confirm */
#define DORVEX_ERR_FAILED 0x402         /* the file system refused a step */

#endif
