// A stand-in for the Simple MAPI library that writes down what it was handed and answers with the
// result the test asks for: MAPI_STAND_IN_RECORD names the record file, MAPI_STAND_IN_RESULT the
// result (0 when unset).
#include "mapi32/SimpleMapi.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// One "key<TAB>value" line; line breaks and backslashes of the value are written as \n, \r, \\.
void field(std::FILE* out, const std::string& key, const char* value)
{
    std::string line = key + '\t';
    // A null pointer gets a text of its own, so the reader can tell it from an empty string, whose
    // line ends right after the tab.
    if (!value) {
        line += "(none)";
    } else {
        // Escaping keeps each value on one line. Backslashes are doubled so that a backslash
        // followed by n in the value does not read back as a line break. Tabs stay as they are,
        // since the first tab of the line is the one that ends the key.
        for (const char* c = value; *c; ++c) {
            if (*c == '\n')
                line += "\\n";
            else if (*c == '\r')
                line += "\\r";
            else if (*c == '\\')
                line += "\\\\";
            else
                line += *c;
        }
    }
    std::fprintf(out, "%s\n", line.c_str());
}

void number(std::FILE* out, const std::string& key, long long value)
{
    std::fprintf(out, "%s\t%lld\n", key.c_str(), value);
}

} // namespace

// C linkage and default visibility let a loader look the function up by its plain name. The record
// is written before the answer is chosen, so a call told to fail still leaves its arguments
// behind. When recording, message has to be valid and its arrays as long as their counts say.
extern "C" __attribute__((visibility("default"))) SimpleMapi::ULong
MAPISendMail(SimpleMapi::Handle session, std::uintptr_t uiParam, MapiMessage* message,
             SimpleMapi::ULong flags, SimpleMapi::ULong reserved)
{
    const char* record = std::getenv("MAPI_STAND_IN_RECORD");
    // Without the variable, or if the file cannot be opened, nothing is recorded but the result is
    // still answered. Mode "w" replaces an earlier record, so the file describes the last call
    // alone.
    if (std::FILE* out = record ? std::fopen(record, "w") : nullptr) {
        number(out, "session", static_cast<long long>(session));
        number(out, "uiParam", static_cast<long long>(uiParam));
        number(out, "flags", flags);
        number(out, "reserved", reserved);
        field(out, "subject", message->lpszSubject);
        field(out, "noteText", message->lpszNoteText);
        field(out, "messageType", message->lpszMessageType);
        field(out, "dateReceived", message->lpszDateReceived);
        field(out, "conversationID", message->lpszConversationID);
        number(out, "messageFlags", message->flFlags);
        number(out, "originator", message->lpOriginator ? 1 : 0);
        number(out, "recipients", message->nRecipCount);
        for (SimpleMapi::ULong i = 0; i < message->nRecipCount; ++i) {
            // Keys carry the index, as in recipient0.name, so several entries do not overwrite
            // each other when the record is read into a map.
            const std::string key = "recipient" + std::to_string(i) + '.';
            number(out, key + "class", message->lpRecips[i].ulRecipClass);
            field(out, key + "name", message->lpRecips[i].lpszName);
            field(out, key + "address", message->lpRecips[i].lpszAddress);
        }
        number(out, "files", message->nFileCount);
        for (SimpleMapi::ULong i = 0; i < message->nFileCount; ++i) {
            const MapiFileDesc& file = message->lpFiles[i];
            const std::string key = "file" + std::to_string(i) + '.';
            number(out, key + "flags", file.flFlags);
            // Position -1 of the interface is the all-ones ULONG.
            number(out, key + "position", static_cast<std::int32_t>(file.nPosition));
            field(out, key + "path", file.lpszPathName);
            field(out, key + "name", file.lpszFileName);
            number(out, key + "type", file.lpFileType ? 1 : 0);
            struct stat info;
            // Looked up during the call, so the record tells whether the attachment was there at
            // that moment, whatever happens to it afterwards. A null path counts as not existing
            // and is not passed to stat.
            number(out, key + "exists", file.lpszPathName && ::stat(file.lpszPathName, &info) == 0 ? 1 : 0);
        }
        std::fclose(out);
    }
    const char* result = std::getenv("MAPI_STAND_IN_RESULT");
    // Text without leading digits, an empty value included, converts to 0, the same answer as an
    // unset variable.
    return result ? SimpleMapi::ULong(std::strtoul(result, nullptr, 10)) : SimpleMapi::success;
}
