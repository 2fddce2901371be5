// Reads a bundle module written by dotmason-convert in MicroPython's own
// interpreter and prints, for each framebuf of its list `frames`, a line
// "WIDTH HEIGHT DELAY" and then one line per row, "1" for every pixel whose
// FrameBuffer.pixel() is 1, "0" for the others.
//
//   node frames.mjs PATH/TO/micropython.mjs MODULE.py
import { readFileSync } from "node:fs";
import { basename } from "node:path";
import { pathToFileURL } from "node:url";

const [interpreter, path] = process.argv.slice(2);
const { loadMicroPython } = await import(pathToFileURL(interpreter).href);
const mp = await loadMicroPython({ stdout: (line) => process.stdout.write(line + "\n") });
mp.runPython("import sys\nsys.path.append('/modules')");
mp.FS.mkdir("/modules");
const name = basename(path, ".py");
mp.FS.writeFile(`/modules/${name}.py`, readFileSync(path));
try {
  mp.runPython(`
import ${name} as m
for i in range(m.COUNT):
    fb = m.frames[i]
    w = m.WIDTH if hasattr(m, 'WIDTH') else m.widths[i]
    h = m.HEIGHT if hasattr(m, 'HEIGHT') else m.heights[i]
    d = m.delays_ms[i] if hasattr(m, 'delays_ms') else 0
    print(w, h, d)
    for y in range(h):
        print(''.join(str(fb.pixel(x, y)) for x in range(w)))
`);
} catch (error) {
  process.stderr.write(`${path}: ${error.message}\n`);
  process.exit(1);
}
