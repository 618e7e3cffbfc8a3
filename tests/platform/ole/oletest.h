// Helpers shared by the compound file tests.
#pragma once

#include "platform/ole/storage.h"

#include <string>
#include <vector>

namespace oletest {

// Holds one reference and releases it.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : m_p(p) {}
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    void reset()
    {
        if (m_p != nullptr)
            m_p->Release();
        m_p = nullptr;
    }
    T** out()
    {
        reset();
        return &m_p;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// A fresh folder for one test under VISTELLE_TEST_TMP (or a new temporary folder).
std::string TestDir(const std::string& name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
std::vector<std::string> ListDir(const std::string& dir);

// Deterministic bytes of the size.
std::string Pattern(size_t size, uint32_t seed);
uint32_t Crc32(const std::string& bytes);

// Whole-stream helpers over the interfaces (they fail the current test on errors).
void PutStream(IStorage* storage, const char* name, const std::string& bytes);
std::string GetStream(IStorage* storage, const char* name);
std::string GetStream(IStream* stream);

// Every element below the storage, in olecheck.py's "list" form: "D path" or
// "F path size crc32", sorted, one per line; names in UTF-8.
std::string Listing(IStorage* storage);
// One "F" line of a listing, newline included.
std::string FileLine(const std::string& path, const std::string& bytes);

// Runs a program with an argument vector (no shell) and collects its standard output.
// Returns its exit status, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& argv, std::string* output);
// olecheck.py through Debian's python3 with olefile; empty when unavailable.
bool HaveOlefile();
bool HaveGsf();
int RunOlecheck(const std::vector<std::string>& args, std::string* output);

} // namespace oletest
