// Helpers of the transaction tests: a document stand-in, a transaction that logs what it does,
// and the resource library for names and captions.
#pragma once

#include "document/transaction.h"

#include <string>
#include <vector>

// The transactions only test their document for presence: any non-null pointer will do until
// the document class exists.
CShowDoc* TestDocument();

// Appends "do <name>", "undo <name>" and "delete <name>" to a log.
class LogTransaction : public CTransaction {
public:
    LogTransaction(std::vector<std::string>* pLog, const std::string& name)
        : m_pLog(pLog), m_name(name)
    {
    }
    ~LogTransaction() override { m_pLog->push_back("delete " + m_name); }
    int Do(CObject* pContext) override
    {
        m_pLog->push_back("do " + m_name);
        return CTransaction::Do(pContext);
    }
    int Undo(CObject* pContext) override
    {
        m_pLog->push_back("undo " + m_name);
        return CTransaction::Undo(pContext);
    }

private:
    std::vector<std::string>* m_pLog;
    std::string m_name;
};

// Loads the built resource library as the resource instance while it lives.
class ResourceLibraryScope {
public:
    ResourceLibraryScope();
    ~ResourceLibraryScope();
    ResourceLibraryScope(const ResourceLibraryScope&) = delete;
    ResourceLibraryScope& operator=(const ResourceLibraryScope&) = delete;
    bool IsLoaded() const { return m_library != nullptr; }

private:
    HINSTANCE m_library = nullptr;
};
