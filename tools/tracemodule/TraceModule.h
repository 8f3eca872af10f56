// A small trace-module logger: one module per configuration section, writing
// leveled lines to a log file that rotates by size.
//
// Configuration keys honoured in the section (other keys are accepted and ignored):
//   level             Log_Level_Trace | Log_Level_Debug | Log_Level_Info |
//                     Log_Level_Notice | Log_Level_Warn | Log_Level_Error |
//                     Log_Level_Crit | Log_Level_Fatal (default Log_Level_Info):
//                     lines below this level are dropped
//   file_name         path of the log file; its directories are created (required)
//   max_file_size     bytes after which the file rotates (0 or missing: never)
//   max_backup_index  rotated files kept as file_name.1 ... file_name.N (default 1;
//                     0: the file is truncated instead)
//   module_name       text put before every message (default empty)
//   flush_size        0 flushes after every line; otherwise lines are flushed
//                     once that many bytes are pending (default 0)
// A line reads "YYYY-MM-DD HH:MM:SS.mmm LEVEL module_name message".
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define TRACE_MODULE_API __attribute__((visibility("default")))

// Level numbers of LOG_LEVEL.
enum {
    TRACE_LEVEL_TRACE = 0,
    TRACE_LEVEL_DEBUG,
    TRACE_LEVEL_INFO,
    TRACE_LEVEL_NOTICE,
    TRACE_LEVEL_WARN,
    TRACE_LEVEL_ERROR,
    TRACE_LEVEL_CRIT,
    TRACE_LEVEL_FATAL,
};

// Reads section `sectionName` of `configPath`. 0 and a module in *moduleHandle
// on success; 1 null argument, 2 file or section missing, 3 no file_name,
// 4 log file cannot be opened.
TRACE_MODULE_API int LOG_MODULE_INIT(const char* configPath, const char* sectionName,
                                     void** moduleHandle);
// Flushes and closes the module.
TRACE_MODULE_API int LOG_MODULE_DESTORY(void* moduleHandle);
// Changes the level filter to one of the TRACE_LEVEL_* numbers.
TRACE_MODULE_API int LOG_LEVEL(void* moduleHandle, int level);
// One message each, printf-style; 0 written or filtered, -1 null module or format.
TRACE_MODULE_API int LOG_TRACE(void* moduleHandle, const char* format, ...);
TRACE_MODULE_API int LOG_DEBUG(void* moduleHandle, const char* format, ...);
TRACE_MODULE_API int LOG_INFO(void* moduleHandle, const char* format, ...);
TRACE_MODULE_API int LOG_NOTICE(void* moduleHandle, const char* format, ...);
TRACE_MODULE_API int LOG_WARN(void* moduleHandle, const char* format, ...);
TRACE_MODULE_API int LOG_ERROR(void* moduleHandle, const char* format, ...);
TRACE_MODULE_API int LOG_CRIT(void* moduleHandle, const char* format, ...);
TRACE_MODULE_API int LOG_FATAL(void* moduleHandle, const char* format, ...);
TRACE_MODULE_API int LOG_MSG_FLUSH(void* moduleHandle);
// Puts "file:line " before the next message of the calling thread.
TRACE_MODULE_API int SourceInfo(void* moduleHandle, const char* file, int line);
TRACE_MODULE_API const char* GetVersionInfo(void);

#ifdef __cplusplus
}
#endif
