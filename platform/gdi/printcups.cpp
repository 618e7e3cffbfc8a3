// The CUPS calls of the printer module: queues, the default queue and job submission. This is the
// only file that sees the CUPS headers.
#include "platform/gdi/print_internal.h"

#include <cups/cups.h>

#include <strings.h>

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
        queues.push_back(std::move(queue));
    }
    cupsFreeDests(count, dests);
    return queues;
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
