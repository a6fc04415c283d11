#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace dravin {

class BerokImport;
class FileTrash;
class History;
class Prompter;
class TDravinDataT;

// One study as every front end works on it: the data module with the entry rules
// attached, the undo history of the open study and the sibling's table, with the
// operations the desktop, the command-line tool and the entry point share. Free of Qt.
// Messages and questions of the rules go through the prompter given.
class StudySession {
public:
    // Whether the session keeps an undo history. A run that is never undone (the command
    // line) keeps none, and its tables then copy no record images for one.
    enum class Undo { Kept, None };

    explicit StudySession(Prompter& prompter, Undo undo = Undo::Kept);
    ~StudySession();
    StudySession(const StudySession&) = delete;
    StudySession& operator=(const StudySession&) = delete;

    TDravinDataT& data() noexcept { return *mData; }
    const TDravinDataT& data() const noexcept { return *mData; }
    History& history() noexcept { return *mHistory; }
    BerokImport& berok() noexcept { return *mBerok; }
    Prompter& prompter() noexcept { return mPrompter; }

    // Converts master tables of the older program in dataDir (announced through the
    // prompter), then opens both. False, and nothing opened, when dataDir is no folder.
    bool openMasters(const std::filesystem::path& dataDir);

    // Makes dir/name the open study, creating what is missing: its marker, then its
    // tables. A study kept by the older program is converted first, as the prompter is
    // told. A study that did not exist and fails to open leaves no file behind; the study
    // open before stays open. Throws IoError when dir is no folder or the name cannot be
    // kept there.
    void open(const std::filesystem::path& dir, const std::string& name);
    // The conversion open() starts with, for a front end that reports its failure apart.
    void convertOlderStudy(const std::filesystem::path& dir, const std::string& name);
    // True when the last open() made the study; discardNew() then deletes it again, for a
    // command that failed after making it. Never touches a study that existed.
    bool openedNew() const noexcept { return mOpenedNew; }
    void discardNew() noexcept;

    // Saves the open study as dir/name, which then becomes the open study.
    void saveAs(const std::filesystem::path& dir, const std::string& name);
    // Deletes dir/name, marker first; refused (false, said through the prompter) for the
    // open study. Throws IoError, nothing deleted, when the marker cannot be removed.
    bool remove(const std::filesystem::path& dir, const std::string& name);
    // The desktop's delete: asks through the prompter whether dir/name, named with its
    // folder, goes to the system's trash, and moves every file of it there. False when it
    // is the open study (said as remove() says it) or the user declines. Throws IoError,
    // nothing deleted, when the trash cannot take the files.
    bool moveToTrash(const std::filesystem::path& dir, const std::string& name, FileTrash& trash);

    // Copies the master floors and kinds into the open study's. Throws IoError when the
    // master tables are not open.
    void initParameters();
    // Opens the sibling's space table in dir; then importSpaces() replaces the study's
    // spaces by its spaces.
    void openSiblingTable(const std::filesystem::path& dir);
    void importSpaces();
    void repeatFloor(int source, int target);
    // Computes every derived field; the record the cursor stands on takes the residues.
    void compute();

    // The one rule before the shares go out (printed and previewed tables, workbook,
    // CSV): the study is computed when automatic computation is on and its data changed
    // since the last computation. A session starts "changed", so each run computes
    // before its first output.
    bool computationDue(bool autoCompute) const noexcept;
    // Computes when due; true when the shares may then be stale (changed, not computed).
    bool computeBeforeOutput(bool autoCompute);

private:
    Prompter& mPrompter;
    std::unique_ptr<TDravinDataT> mData;
    std::unique_ptr<BerokImport> mBerok;
    std::unique_ptr<History> mHistory;
    bool mOpenedNew = false;
};

}  // namespace dravin
