/*
 * Builds two small text files from one registration, puts them under a data folder and then runs
 * the desktop's own tools over them. RegisterFileType drives this: it derives one stem from the
 * MIME type, writes the XML package and then the desktop entry, and calls the runner it was given
 * once per tool. Text passes through an escaper for its format on the way in, and Exec arguments
 * pass through two layers. DataHome, OwnExecutable and InstalledProgram yield values of the kind
 * it takes as arguments, and RunTool fits its runner parameter. Expected failures come back as a
 * FileTypeResult, while the helpers raise core errors.
 */
#include "platform/desktop/file_type.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/errors.h"

// POSIX leaves this declaration to the program; RunTool passes it on so that tools inherit the
// environment.
extern char** environ;

namespace desktop {

namespace fs = std::filesystem;

namespace {

std::string XmlEscaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// The escapes of a desktop entry's string values.
std::string ValueEscaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// One argument of an Exec value, quoted as the desktop entry format asks, so
// that no character of it is taken for a field code or splits it.
std::string Quoted(const std::string& argument)
{
    // The reserved characters get a backslash and a percent sign is doubled: 50%$ becomes
    // "50%%\$", quotes included.
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

bool MakeFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and by what is there now.
    return !ec && fs::is_directory(folder, ec);
}

// Writes through a temporary file renamed over the old one.
bool WriteText(const fs::path& path, const std::string& text)
{
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // mkstemp replaces the six X's in place, so temp then holds the real name.
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write is repeated, and a short one continues from done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // mkstemp creates the file readable by its owner alone. Here and in the next line the call
    // stands before "&& ok", so the descriptor is closed even after a failed write.
    ok = ::fchmod(fd, 0644) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::string MimePackage(const forms::FileTypeRegistration& r)
{
    // The glob adds only the star, so the extension must bring its own dot: ".abc" gives "*.abc".
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + XmlEscaped(r.mimeType) + "\">\n"
           "    <comment>" + XmlEscaped(r.description) + "</comment>\n"
           "    <glob pattern=\"*" + XmlEscaped(r.extension) + "\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string DesktopEntry(const forms::FileTypeRegistration& r, const std::string& program)
{
    // Not shown among the applications: it only opens the files.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + ValueEscaped(r.programName) + "\n"
           "Exec=" + ExecLine(program, r.programFolder) + "\n"
           "Icon=" + ValueEscaped(r.iconPath) + "\n"
           "MimeType=" + ValueEscaped(r.mimeType) + ";\n"
           "NoDisplay=true\n"
           "Terminal=false\n";
}

}  // namespace

int RunTool(const std::vector<std::string>& argv)
{
    if (argv.empty()) return kToolMissing;
    std::vector<char*> args;
    // The pointers borrow argv's strings, which the const reference keeps alive until the child
    // has been waited for.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The tools get no input, and whatever they print is dropped.
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error instead of setting errno. kToolMissing is -1, outside the
    // exit statuses 0 to 255, so the two cannot be confused.
    if (err == ENOENT) return kToolMissing;
    if (err != 0) core::Raise(core::errPathFileAccess, "Cannot run " + argv[0] + ": " + std::strerror(err));
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) core::Raise(core::errPathFileAccess, "Cannot wait for " + argv[0] + ": " + std::strerror(errno));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Death by a signal is reported as a shell does it: signal 9 gives 137.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::string DataHome()
{
    // A relative or empty value is passed over, here and for HOME; the password database is the
    // last resort.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return x;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        home = pw->pw_dir;
    } else {
        core::Raise(core::errPathNotFound, "No home folder");
    }
    return home + "/.local/share";
}

std::string OwnExecutable()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) core::Raise(core::errPathNotFound, "Cannot find the program's own file: " + ec.message());
    return self.string();
}

std::string InstalledProgram(const std::string& folder, const std::string& running)
{
    if (folder.empty()) return running;
    const fs::path target = fs::path(folder) / fs::path(running).filename();
    std::error_code ec;
    // An existing copy is returned as it stands, never overwritten here.
    if (fs::is_regular_file(target, ec)) return target.string();
    // Copying under a hidden name and renaming last means the target name never shows a
    // half-written program. Each step runs only if the one before succeeded.
    const fs::path temp = fs::path(folder) / ("." + target.filename().string() + ".new");
    fs::copy_file(running, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::permissions(temp, fs::perms(0755), ec);
    if (!ec) fs::rename(temp, target, ec);
    if (ec) {
        // A separate code for the clean-up keeps ec, whose message is raised below.
        std::error_code ignored;
        fs::remove(temp, ignored);
        core::Raise(core::errPathFileAccess, "Cannot put the program in " + folder + ": " + ec.message());
    }
    return target.string();
}

std::string FileStem(const std::string& mimeType)
{
    // Without a slash, find gives npos, and npos + 1 wraps to 0, so the whole string is kept.
    std::string stem = mimeType.substr(mimeType.find('/') + 1);
    if (stem.rfind("x-", 0) == 0) stem = stem.substr(2);
    return stem;
}

std::string ExecLine(const std::string& program, const std::string& folder)
{
    std::string line = Quoted(program);
    // GLib looks for the program before it undoes "%%": a path with a "%"
    // is started through env from its folder, by its file name (which env
    // would take for a setting if it held a "=").
    const fs::path path(program);
    const std::string name = path.filename().string();
    // For /opt/50%/app the line becomes env -C "/opt/50%%" "./app", so the command looked up is
    // plain env. The "./" makes env start the file from that folder instead of searching PATH.
    if (program.find('%') != std::string::npos && name.find('=') == std::string::npos)
        line = "env -C " + Quoted(path.parent_path().string()) + " " + Quoted("./" + name);
    if (!folder.empty()) line += std::string(" ") + forms::kProgramFolderOption + " " + Quoted(folder);
    // Value escaping comes second, over the quoted line, so a backslash in a path ends up as four.
    // %f is added last and unquoted, to remain a field code.
    return ValueEscaped(line) + " %f";
}

forms::FileTypeResult RegisterFileType(const forms::FileTypeRegistration& r, const std::string& program,
                                       const std::string& dataHome, const ToolRunner& run)
{
    using forms::FileTypeResult;
    // Both files share this stem, so registering the same type again replaces them.
    const std::string stem = FileStem(r.mimeType);
    const fs::path mime = fs::path(dataHome) / "mime";
    const fs::path applications = fs::path(dataHome) / "applications";
    const std::string desktopId = stem + ".desktop";

    if (!MakeFolder(mime / "packages")) return FileTypeResult::CannotCreateFolder;
    if (!WriteText(mime / "packages" / (stem + ".xml"), MimePackage(r))) return FileTypeResult::CannotWrite;
    if (!MakeFolder(applications)) return FileTypeResult::CannotCreateFolder;
    if (!WriteText(applications / desktopId, DesktopEntry(r, program))) return FileTypeResult::CannotWrite;

    // The databases and the default, where the desktop has the tools for them.
    for (const std::vector<std::string>& argv : {std::vector<std::string>{"update-mime-database", mime.string()},
                                                 std::vector<std::string>{"update-desktop-database", applications.string()},
                                                 std::vector<std::string>{"xdg-mime", "default", desktopId, r.mimeType}}) {
        // The tools run after both files are in place, since they read these folders. A missing
        // tool is skipped; any other nonzero status ends the loop, leaving the written files
        // there.
        const int status = run(argv);
        if (status != 0 && status != kToolMissing) return FileTypeResult::CannotWrite;
    }
    return FileTypeResult::Done;
}

}  // namespace desktop
