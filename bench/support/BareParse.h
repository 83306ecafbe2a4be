#pragma once

#include "BenchSupport.h"

#include <QFile>
#include <QStringList>

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace Bench {

// Seconds a bare Xerces DOM parse of the files takes, namespaces on and nothing checked: the
// least any reading of them can cost, the baseline the readers are measured against.
inline double bareParse(const QStringList& files)
{
    QElapsedTimer timer;
    timer.start();
    xercesc::XMLPlatformUtils::Initialize();
    {
        xercesc::XercesDOMParser parser;
        parser.setDoNamespaces(true);
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        parser.setLoadExternalDTD(false);
        for (const QString& file : files) {
            parser.parse(QFile::encodeName(file).constData());
            parser.resetDocumentPool();
        }
    }
    xercesc::XMLPlatformUtils::Terminate();
    return seconds(timer);
}

} // namespace Bench
