// A document database file: the store's reading entry point parses it through the Tessaly
// binding as the store does when it opens, every field the store maps into a Document is read,
// and the tree is written again as a commit would.
#include "store/BindingReader.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <DBSchema.hxx>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Held for the whole run, so that each parse does not start Xerces again.
    xercesc::XMLPlatformUtils::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<DB> db;
    try {
        db = Halvek::Invoicer::readDB(in);
    } catch (const std::exception&) {
        return 0;
    } catch (const xercesc::DOMException&) {
        // Not of the standard family: the binding lets it through for an XML declaration such
        // as version="1.08". Its readers must catch it as well.
        return 0;
    }
    std::string seen;
    for (const DBDocument& document : db->getDBDocument()) {
        seen += document.getUUID() + document.getID() + document.getUBLFile() + document.getPDFFile() +
                document.getIdentifier() + document.getSenderName() + document.getReceiverName() +
                document.getSendError();
        for (const xml_schema::date* date : {&document.getInDate(), &document.getDate()}) {
            seen +=
                std::to_string(date->year()) + std::to_string(date->month()) + std::to_string(date->day());
            if (date->zone_present())
                seen += std::to_string(date->zone_hours()) + std::to_string(date->zone_minutes());
        }
        seen += std::to_string(document.getStatus()) + std::to_string(document.getIsReceived()) +
                std::to_string(document.getAmount());
    }
    std::ostringstream out;
    try {
        serializeDB(out, *db);
    } catch (const std::exception&) {
        // Text that XML cannot carry is refused by the serializer; the store must catch it.
        return 0;
    }
    return 0;
}
