package d;

import java.io.BufferedOutputStream;
import java.io.BufferedReader;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.io.PrintStream;
import java.net.URISyntaxException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.FutureTask;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import javax.xml.parsers.SAXParserFactory;
import javax.xml.transform.ErrorListener;
import javax.xml.transform.Templates;
import javax.xml.transform.Transformer;
import javax.xml.transform.TransformerException;
import javax.xml.transform.TransformerFactory;
import javax.xml.transform.sax.SAXResult;
import javax.xml.transform.sax.SAXSource;
import javax.xml.transform.stream.StreamSource;

import org.apache.fop.apps.FOUserAgent;
import org.apache.fop.apps.FopConfParser;
import org.apache.fop.apps.Fop;
import org.apache.fop.apps.FopFactory;
import org.apache.fop.apps.FopFactoryBuilder;
import org.apache.fop.apps.MimeConstants;
import org.apache.fop.events.Event;
import org.apache.fop.events.EventFormatter;
import org.apache.fop.events.EventListener;
import org.apache.fop.events.model.EventSeverity;
import org.xml.sax.InputSource;
import org.xml.sax.XMLReader;

/**
 * Renders a UBL invoice to PDF: the stylesheet turns the UBL into XSL-FO, which FOP lays out
 * with the fonts of the configuration beside this jar.
 *
 * Exit codes: 0 rendered, 2 bad command line, 3 input missing, 4 rendering failed.
 *
 * -findings names an XML file of what the program's check of a received invoice found; its URI
 * becomes the stylesheet parameter "findings", and the layout lists them on a last page.
 *
 * With the single option -serve it stays up for many invoices: each line on standard input is a
 * job, "render" and the three paths separated by tabs (%, tab, CR and LF in a path written as
 * %25, %09, %0D, %0A), and a fourth one as -findings takes it. Each job is answered on standard
 * output by the line "done CODE ERRLEN OUTLEN" followed by the job's diagnostics, ERRLEN bytes of
 * what it wrote to standard error and OUTLEN bytes of what it wrote to standard output (UTF-8).
 * CODE is the exit code the job would have had on its own. End of input ends the renderer.
 */
public final class m {
    private static final String CONFIG_NAME = "fop.xconf";

    private m() {
    }

    public static void main(String[] args) {
        // FOP's progress notes are of no use to the caller; warnings and errors stay visible.
        setDefault("org.apache.commons.logging.Log", "org.apache.commons.logging.impl.SimpleLog");
        setDefault("org.apache.commons.logging.simplelog.defaultlog", "warn");
        if (args.length == 1 && args[0].equals("-serve"))
            System.exit(serve());
        System.exit(run(args));
    }

    /** Jobs from standard input until it ends; the warm JVM, stylesheets and FOP setup are kept. */
    private static int serve() {
        PrintStream answers = System.out;
        try (BufferedReader jobs = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8))) {
            String line;
            while ((line = jobs.readLine()) != null) {
                ByteArrayOutputStream err = new ByteArrayOutputStream();
                ByteArrayOutputStream out = new ByteArrayOutputStream();
                System.setErr(new PrintStream(err, true, StandardCharsets.UTF_8));
                System.setOut(new PrintStream(out, true, StandardCharsets.UTF_8));
                int code;
                try {
                    code = runJob(line);
                } catch (RuntimeException | Error e) {
                    code = failure(4, "rendering failed: " + e);
                }
                System.err.flush();
                System.out.flush();
                byte[] errBytes = err.toByteArray();
                byte[] outBytes = out.toByteArray();
                answers.print("done " + code + " " + errBytes.length + " " + outBytes.length + "\n");
                answers.write(errBytes, 0, errBytes.length);
                answers.write(outBytes, 0, outBytes.length);
                answers.flush();
            }
        } catch (IOException e) {
            return 1;
        }
        return 0;
    }

    private static int runJob(String line) {
        String[] fields = line.split("\t", -1);
        if ((fields.length != 4 && fields.length != 5) || !fields[0].equals("render"))
            return usage("a job is \"render\" and three or four paths separated by tabs");
        if (fields.length == 5)
            return run(new String[] { "-xml", unescape(fields[1]), "-xsl", unescape(fields[2]), "-pdf",
                                      unescape(fields[3]), "-findings", unescape(fields[4]) });
        return run(new String[] { "-xml", unescape(fields[1]), "-xsl", unescape(fields[2]), "-pdf",
                                  unescape(fields[3]) });
    }

    private static String unescape(String field) {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] raw = field.getBytes(StandardCharsets.UTF_8);
        for (int i = 0; i < raw.length; ++i) {
            if (raw[i] == '%' && i + 2 < raw.length) {
                bytes.write(Integer.parseInt(new String(raw, i + 1, 2, StandardCharsets.US_ASCII), 16));
                i += 2;
            } else {
                bytes.write(raw[i]);
            }
        }
        return new String(bytes.toByteArray(), StandardCharsets.UTF_8);
    }

    private static void setDefault(String key, String value) {
        if (System.getProperty(key) == null)
            System.setProperty(key, value);
    }

    private static int run(String[] args) {
        String xml = null;
        String xsl = null;
        String pdf = null;
        String findings = null;
        for (int i = 0; i < args.length; i += 2) {
            if (i + 1 >= args.length)
                return usage("option " + args[i] + " needs a value");
            switch (args[i]) {
            case "-xml": xml = args[i + 1]; break;
            case "-xsl": xsl = args[i + 1]; break;
            case "-pdf": pdf = args[i + 1]; break;
            case "-findings": findings = args[i + 1]; break;
            default: return usage("unknown option " + args[i]);
            }
        }
        if (xml == null || xsl == null || pdf == null)
            return usage("-xml, -xsl and -pdf are all required");
        if (xml.isEmpty() || xsl.isEmpty() || pdf.isEmpty())
            return usage("empty " + (xml.isEmpty() ? "-xml" : xsl.isEmpty() ? "-xsl" : "-pdf") + " value");

        File xmlFile = new File(xml);
        File xslFile = new File(xsl);
        if (!xmlFile.isFile())
            return failure(3, "UBL file not found: " + xml);
        if (!xslFile.isFile())
            return failure(3, "stylesheet not found: " + xsl);
        if (findings != null && !new File(findings).isFile())
            return failure(3, "findings not found: " + findings);

        File pdfFile = new File(pdf);
        try {
            render(xmlFile, xslFile, pdfFile, findings);
            return 0;
        } catch (TransformerException e) {
            pdfFile.delete(); // never leave a half-written PDF that looks like a result
            return failure(4, "rendering failed: " + e.getMessageAndLocation());
        } catch (Exception e) {
            pdfFile.delete();
            return failure(4, "rendering failed: " + e);
        }
    }

    // What a warm renderer keeps between jobs: FOP's setup (with and without complex scripts) and
    // each stylesheet compiled, until the file changes.
    private static final Map<Boolean, FopFactory> factories = new HashMap<>();
    private static final Map<String, Templates> stylesheets = new HashMap<>();

    private static void render(File xmlFile, File xslFile, File pdfFile, String findings) throws Exception {
        final boolean rightToLeft = mayHoldRightToLeftText(xmlFile);
        // Start-up dominates a render: FOP sets itself up while the stylesheet compiles.
        FopFactory known = factories.get(rightToLeft);
        FutureTask<FopFactory> fopSetup = new FutureTask<>(() -> {
            if (known != null)
                return known;
            // FOP resolves the font files of its configuration relative to the configuration
            // itself, which therefore must be found by an absolute path.
            FopFactoryBuilder builder = new FopConfParser(configFile()).getFopFactoryBuilder();
            // Ordering and joining right-to-left letters costs every render a good part of its
            // layout time; an invoice without such letters is laid out without it.
            if (!rightToLeft)
                builder.setComplexScriptFeatures(false);
            return builder.build();
        });
        if (known != null) {
            fopSetup.run();
        } else {
            Thread setupThread = new Thread(fopSetup, "fop-setup");
            setupThread.setDaemon(true);
            setupThread.start();
        }

        ReportingErrorListener errors = new ReportingErrorListener();
        String stylesheetKey = xslFile.getAbsolutePath() + "\n" + xslFile.lastModified() + "\n" + xslFile.length();
        Templates templates = stylesheets.get(stylesheetKey);
        if (templates == null) {
            TransformerFactory factory = TransformerFactory.newInstance();
            factory.setErrorListener(errors);
            templates = factory.newTemplates(new StreamSource(xslFile));
            stylesheets.put(stylesheetKey, templates);
        }
        Transformer transformer = templates.newTransformer();
        transformer.setErrorListener(errors);
        if (findings != null)
            transformer.setParameter("findings", new File(findings).toURI().toString());

        FopFactory fopFactory;
        try {
            fopFactory = fopSetup.get();
        } catch (ExecutionException e) {
            throw e.getCause() instanceof Exception ? (Exception) e.getCause() : e;
        }
        factories.put(rightToLeft, fopFactory);
        FOUserAgent agent = fopFactory.newFOUserAgent();
        agent.setProducer("Corvana ubl2pdf");
        agent.getEventBroadcaster().addEventListener(new ReportingListener());

        try (InputStream in = new FileInputStream(xmlFile);
             OutputStream out = new BufferedOutputStream(new FileOutputStream(pdfFile))) {
            InputSource input = new InputSource(in);
            input.setSystemId(xmlFile.toURI().toString());
            Fop fop = fopFactory.newFop(MimeConstants.MIME_PDF, agent, out);
            transformer.transform(new SAXSource(safeReader(), input), new SAXResult(fop.getDefaultHandler()));
        }
    }

    /**
     * Whether the invoice may hold Hebrew, Arabic or another right-to-left script. UTF-8 text is
     * scanned for their letters; any other encoding, and character references, count as yes.
     */
    static boolean mayHoldRightToLeftText(File xmlFile) throws IOException {
        byte[] bytes = Files.readAllBytes(xmlFile.toPath());
        if (bytes.length >= 2 && (bytes[0] == 0 || bytes[1] == 0 || (bytes[0] & 0xFF) >= 0xFE))
            return true; // UTF-16 or UTF-32
        String prolog = new String(bytes, 0, Math.min(bytes.length, 200), StandardCharsets.ISO_8859_1);
        Matcher encoding = DECLARED_ENCODING.matcher(prolog);
        if (prolog.startsWith("<?xml") && encoding.find() && !encoding.group(1).equalsIgnoreCase("UTF-8")
            && !encoding.group(1).equalsIgnoreCase("US-ASCII"))
            return true;
        for (int i = 0; i + 1 < bytes.length; ++i) {
            int lead = bytes[i] & 0xFF;
            int next = bytes[i + 1] & 0xFF;
            if ((lead >= 0xD6 && lead <= 0xDF) // U+0580 to U+07FF: Hebrew, Arabic, Syriac, Thaana, NKo
                || (lead == 0xE0 && next >= 0xA0 && next <= 0xA3) // U+0800 to U+08FF
                || (lead == 0xEF && next >= 0xAC && next <= 0xBB) // presentation forms
                || (lead == 0xF0 && (next == 0x90 || next == 0x9E)) // historic scripts, Arabic math
                || (lead == '&' && next == '#'))
                return true;
        }
        return false;
    }

    private static final Pattern DECLARED_ENCODING = Pattern.compile("encoding\\s*=\\s*[\"']([^\"']+)[\"']");

    // Invoices come from outside: no document type declarations, no external entities.
    private static XMLReader safeReader() throws Exception {
        SAXParserFactory parsers = SAXParserFactory.newInstance();
        parsers.setNamespaceAware(true);
        parsers.setFeature("http://apache.org/xml/features/disallow-doctype-decl", true);
        parsers.setFeature("http://xml.org/sax/features/external-general-entities", false);
        parsers.setFeature("http://xml.org/sax/features/external-parameter-entities", false);
        return parsers.newSAXParser().getXMLReader();
    }

    private static File configFile() throws URISyntaxException {
        File jar = new File(m.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        return new File(jar.getAbsoluteFile().getParentFile(), CONFIG_NAME);
    }

    private static int usage(String problem) {
        System.err.println("ubl2pdf: " + problem);
        System.err.println("usage: java -classpath ubl2pdf.jar d.m -xml <UBL file> -xsl <stylesheet> -pdf <output>"
                           + " [-findings <findings file>]");
        return 2;
    }

    private static int failure(int code, String message) {
        System.err.println("ubl2pdf: " + message);
        return code;
    }

    /** Layout problems that change what the reader sees (such as missing glyphs) go to standard error. */
    private static final class ReportingListener implements EventListener {
        @Override
        public void processEvent(Event event) {
            EventSeverity severity = event.getSeverity();
            boolean glyph = event.getEventID().endsWith("glyphNotAvailable");
            if (glyph || severity == EventSeverity.ERROR || severity == EventSeverity.FATAL)
                System.err.println("ubl2pdf: " + EventFormatter.format(event));
        }
    }

    private static final class ReportingErrorListener implements ErrorListener {
        @Override
        public void warning(TransformerException e) {
            System.err.println("ubl2pdf: warning: " + e.getMessageAndLocation());
        }

        @Override
        public void error(TransformerException e) throws TransformerException {
            throw e;
        }

        @Override
        public void fatalError(TransformerException e) throws TransformerException {
            throw e;
        }
    }
}
