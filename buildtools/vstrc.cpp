// The resource compiler: vstrc [-I folder]... [-d depfile] -o library script
// Compiles a resource script into a library file (written beside the target and renamed over
// it, so a failed run leaves no half-written library) and, with -d, a dependency file naming
// every script, header and image read.
#include "buildtools/rcscript.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string escapeForDepfile(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        else if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

int usage()
{
    std::cerr << "usage: vstrc [-I folder]... [-d depfile] -o library script\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> includeDirs;
    std::string output, depfile, script;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-I" || arg == "-o" || arg == "-d") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "-I")
                includeDirs.push_back(value);
            else if (arg == "-o")
                output = value;
            else
                depfile = value;
        } else if (!arg.empty() && arg[0] != '-' && script.empty()) {
            script = arg;
        } else {
            return usage();
        }
    }
    if (output.empty() || script.empty())
        return usage();

    try {
        rc::Symbols symbols;
        rc::DefineStandardSymbols(symbols);
        rc::TokenStream tokens(symbols, includeDirs);
        tokens.load(script);
        rc::ScriptCompiler compiler(tokens, folderOf(script));
        std::vector<uint8_t> library;
        try {
            library = rc::BuildLibrary(compiler.compile());
        } catch (const rc::CompileError&) {
            throw;
        } catch (const std::runtime_error& error) {
            throw rc::CompileError(error.what());
        }
        if (!writeFile(output, std::string(library.begin(), library.end()))) {
            std::cerr << output << ": cannot be written\n";
            return 1;
        }
        if (!depfile.empty()) {
            std::string text = escapeForDepfile(output) + ":";
            for (const std::set<std::string>* files : {&tokens.filesRead(), &compiler.filesRead()}) {
                for (const std::string& file : *files)
                    text += " \\\n  " + escapeForDepfile(file);
            }
            text += "\n";
            if (!writeFile(depfile, text)) {
                std::cerr << depfile << ": cannot be written\n";
                return 1;
            }
        }
    } catch (const rc::CompileError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
