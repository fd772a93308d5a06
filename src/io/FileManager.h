// The folder table: every file name the program builds starts from one of eleven folder kinds.
//
//   0 root (the parent of the program's folder)   6 Resource\Sound
//   1 Module                                      7 Resource\Texture
//   2 Resource                                    8 the program's own folder
//   3 Resource\Movie                              9 the user folder for save data
//   4 Resource\Object                            10 the temporary folder
//   5 Resource\Scenario
//
// Each folder comes back with exactly one trailing separator, so callers append file names
// directly: GetPath(FolderKind::User) + "system.hlc". Folders that come from the system (root, program folder,
// temporary folder) keep the system's "/" separators, e.g. "/home/u/game/"; the levels the engine
// adds are written with "\\" as everywhere in the engine ("/home/u/game/Resource\\Movie\\"); the
// file layer turns them into "/" when it touches the disk.
#pragma once

#include <string>

#include "utility/Singleton.h"

namespace IO {

// The folder table's kinds, numbered as the table numbers them.
enum class FolderKind {
    Root = 0,      // the parent of the program's folder
    Module = 1,    // Module
    Resource = 2,  // Resource
    Movie = 3,     // Resource\Movie
    Object = 4,    // Resource\Object
    Scenario = 5,  // Resource\Scenario
    Sound = 6,     // Resource\Sound
    Texture = 7,   // Resource\Texture
    Program = 8,   // the program's own folder
    User = 9,      // the user folder for save data
    Temp = 10,     // the temporary folder
};

class FileManager : public Utility::Singleton<FileManager> {
public:
    // Folders of the running program.
    FileManager();
    // Folders of a program file at programPath (an engine path, "/" or "\\" separated).
    explicit FileManager(std::string programPath);
    ~FileManager() override;

    // The folder of that kind; a value outside the table throws std::invalid_argument.
    std::string GetPath(FolderKind kind) const;
    std::string GetRootPath() const { return root_; }
    std::string GetModuleFolder() const;
    // The save-data folder, each missing level created on the way with mode 0700, and the save
    // folder itself set to 0700 when it is this user's and open to others (failures are left to
    // the callers' file operations to notice). Needs no instance: the single-instance lock lives
    // there and is taken before the engine exists.
    static std::string GetUserFolder();
    // Makes the save-data folder as GetUserFolder does and says, for the player (CP932), why it
    // cannot hold the player's files: a level that cannot be made (with the system's reason), or
    // a save folder that is a link, not a folder, another user's, or cannot be closed to other
    // users. Empty when the folder is this user's and private.
    static std::string UserFolderProblem();
    std::string GetTempFolder() const;

private:
    std::string programPath_;
    std::string root_;
};

}  // namespace IO
