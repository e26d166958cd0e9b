#pragma once

// The notifications the library posts (the object is the SongBook), with their
// user-info keys.
namespace library {

// Posted (on the thread that saved) when a save of the library fails; user info
// kSaveErrorKey (the error's key) and kSaveErrorDetailKey (the path and the system's
// text).
inline constexpr char kLibrarySaveFailedNotification[] = "ZorviLibrarySaveFailed";
inline constexpr char kSaveErrorKey[] = "key";
inline constexpr char kSaveErrorDetailKey[] = "detail";

// Posted (on the thread that asked) when a change was refused before it was made,
// because the library can only be read; user info kSaveErrorDetailKey ("FOLDER: the
// system's text"). Every refusal is its own: the user made that change just now.
inline constexpr char kLibraryChangeRefusedNotification[] = "ZorviLibraryChangeRefused";

// Posted (on the thread that saved) when a save succeeds after one failed.
inline constexpr char kLibrarySavedAgainNotification[] = "ZorviLibrarySavedAgain";

// Posted when the library was read again because another program changed its files;
// the lists must be read anew.
inline constexpr char kLibraryReloadedNotification[] = "ZorviLibraryReloaded";

// Posted when such a reload could not use the files: read errors, or a damaged library
// file (then kept aside). The library keeps what it had. User info kSaveErrorKey
// ("error.library.unreadable", or "LIBRARY_SET_ASIDE" with the kept file as the
// detail) and kSaveErrorDetailKey.
inline constexpr char kLibraryReloadFailedNotification[] = "ZorviLibraryReloadFailed";

// Posted (on the thread that made it, once its change is complete) after every
// operation that may change the library: the lists on screen read it again.
inline constexpr char kLibraryChangedNotification[] = "ZorviLibraryChanged";

}  // namespace library
