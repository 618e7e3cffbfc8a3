// The CUPS calls of the printer module: queues, the default queue, the fonts a queue's PPD lists
// and job submission. This is the only file that sees the CUPS headers.
#include "platform/gdi/print_internal.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <cstdlib>
#include <strings.h>
#include <unistd.h>

namespace platform {

std::vector<CupsQueue> CupsListQueues()
{
    std::vector<CupsQueue> queues;
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        // Instances ("queue/instance") are option sets of a queue, not printers of their own.
        if (dests[i].instance)
            continue;
        CupsQueue queue;
        queue.name = dests[i].name;
        queue.isDefault = dests[i].is_default != 0;
        const char* media = cupsGetOption("media", dests[i].num_options, dests[i].options);
        queue.a4 = media && strcasestr(media, "a4");
        auto option = [&](const char* name) {
            const char* value = cupsGetOption(name, dests[i].num_options, dests[i].options);
            return std::string(value ? value : "");
        };
        const std::string state = option("printer-state");
        if (!state.empty())
            queue.state = std::atoi(state.c_str());
        queue.reasons = option("printer-state-reasons");
        queue.accepting = option("printer-is-accepting-jobs") != "false";
        // CUPS gives a queue without a description its name as one.
        queue.info = option("printer-info");
        if (queue.info == queue.name)
            queue.info.clear();
        queue.location = option("printer-location");
        queues.push_back(std::move(queue));
    }
    cupsFreeDests(count, dests);
    return queues;
}

int CupsActiveJobs(const std::string& queue)
{
    cups_job_t* jobs = nullptr;
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count > 0 ? count : 0, jobs);
    return count > 0 ? count : 0;
}

// The resident fonts are said only by the PPD: the destination information of IPP has no
// attribute for them, so the PPD calls, which CUPS marks as old, are used here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::vector<std::string> CupsDeviceFonts(const std::string& queue)
{
    std::vector<std::string> fonts;
    // The scheduler hands out a copy of the queue's PPD, or nothing for a queue without one.
    const char* copy = cupsGetPPD2(CUPS_HTTP_DEFAULT, queue.c_str());
    if (!copy)
        return fonts;
    if (ppd_file_t* ppd = ppdOpenFile(copy)) {
        for (int i = 0; i < ppd->num_fonts; ++i)
            if (ppd->fonts[i] && *ppd->fonts[i])
                fonts.emplace_back(ppd->fonts[i]);
        ppdClose(ppd);
    }
    unlink(copy);
    return fonts;
}
#pragma GCC diagnostic pop

void CupsResetServer()
{
    // Setting no server closes the library's connection and reads CUPS_SERVER again.
    cupsSetServer(nullptr);
}

int CupsSubmitFile(const std::string& queue, const std::string& hostFile, const std::string& title, int copies,
                   bool collate, std::string* error)
{
    cups_option_t* options = nullptr;
    int count = 0;
    std::string copyText = std::to_string(copies < 1 ? 1 : copies);
    count = cupsAddOption("copies", copyText.c_str(), count, &options);
    if (copies > 1)
        count = cupsAddOption("multiple-document-handling",
                              collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies",
                              count, &options);
    count = cupsAddOption("document-format", "application/postscript", count, &options);
    int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), hostFile.c_str(), title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0 && error) {
        const char* text = cupsLastErrorString();
        *error = text ? text : "";
    }
    return job > 0 ? job : 0;
}

} // namespace platform
