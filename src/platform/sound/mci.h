// The media control interface, as far as the game uses it: one MP3 piece at a time under the
// alias "bgm", opened, played from a position, queried, paused, resumed, stopped and closed
// by command strings. Paths inside commands are the game's Windows paths.
#pragma once
#include "platform/win/wintypes.h"

using MCIERROR = DWORD;

constexpr MCIERROR MCIERR_BASE = 256;
constexpr MCIERROR MCIERR_UNRECOGNIZED_KEYWORD = MCIERR_BASE + 3;
constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
constexpr MCIERROR MCIERR_MISSING_COMMAND_STRING = MCIERR_BASE + 11;
constexpr MCIERROR MCIERR_BAD_INTEGER = MCIERR_BASE + 14;
constexpr MCIERROR MCIERR_MISSING_PARAMETER = MCIERR_BASE + 17;
constexpr MCIERROR MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19;
constexpr MCIERROR MCIERR_DUPLICATE_ALIAS = MCIERR_BASE + 33;
constexpr MCIERROR MCIERR_INVALID_FILE = MCIERR_BASE + 40;

// Returns 0 on success or an MCIERR_ code; an unknown command changes nothing. The reply
// ("playing", "paused" or "stopped" for "status bgm mode"; empty otherwise) is written to
// lpstrReturnString when one is given. With no audio device every command the game sends
// succeeds, and the mode is always "stopped".
MCIERROR mciSendStringA(LPCSTR lpstrCommand, LPSTR lpstrReturnString, UINT uReturnLength,
                        HWND hwndCallback);
