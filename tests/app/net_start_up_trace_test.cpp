/*
 * Checks which command-line switches turn on the network start-up trace, and which lines that
 * trace writes when the program starts and when it closes down.
 */
#include "app/net_start_up_trace.h"

#include <gtest/gtest.h>

using gig::system::NetStartUpTrace;

TEST(NetStartUpTrace, SwitchRules)
{
    // Switches match regardless of case, and /netnolog cancels the others whichever side of them
    // it stands. Lookalikes such as "/netallx", "netall" without its slash, and unrelated switches
    // turn nothing on.
    const struct {
        QStringList switches;
        bool wanted;
    } cases[] = {
        {{}, false},
        {{"/neterrors"}, true},
        {{"/netkitlog"}, true},
        {{"/netkitlogerrors"}, true},
        {{"/netall"}, true},
        {{"/NetAll"}, true},
        {{"/netnolog", "/netall"}, false},
        {{"/netall", "/netnolog"}, false},
        {{"/NETNOLOG", "/neterrors"}, false},
        {{"/netallx", "netall", "/STDebug"}, false},
    };
    for (const auto &c : cases) {
        // The first argument is treated as the program's own name, so each case gets one put in
        // front of its switches.
        const QStringList arguments = QStringList{"gigdates"} + c.switches;
        EXPECT_EQ(NetStartUpTrace::wanted(arguments), c.wanted) << c.switches.join(' ').toStdString();
    }
    EXPECT_FALSE(NetStartUpTrace::wanted({"/netall"})) << "the program's own name is not a switch";
}

TEST(NetStartUpTrace, LinesNameTheProgramInLowerCase)
{
    // The program path has mixed case and trailing spaces. The expected lines show it lower-cased
    // with the trailing spaces dropped.
    const QStringList arguments{"/Opt/Gig Dates/GigDates  ", "/neterrors"};
    EXPECT_EQ(NetStartUpTrace::startUpLines(arguments),
              (QStringList{"[Netkit Template] NetKit Template version 4.53",
                           "[Netkit Template] NetKit Template using Vantrel 7.2",
                           "[Netkit Template] NetKit Object version 4.53 in application /opt/gig dates/gigdates",
                           "[Netkit Template] APPKIT Template Chain"}));
    EXPECT_EQ(NetStartUpTrace::closingLines(arguments),
              (QStringList{"[Netkit Template] NetKit Template version 4.53",
                           "[Netkit Template] NetKit Template using Vantrel 7.2",
                           "[Netkit Template] Closing Down NetKit (Object) version 4.53 in application "
                           "/opt/gig dates/gigdates"}));
}
