// Reads modules written by dotmason-convert in MicroPython's own interpreter
// and prints what framebuf makes of them: for each MODULE.py given, a line
// "NAME WIDTH HEIGHT" and then one line per row, "1" for every pixel whose
// FrameBuffer.pixel() is 1, "0" for the others.
//
//   node pixels.mjs PATH/TO/micropython.mjs VARIABLE MODULE.py...
import { readFileSync } from "node:fs";
import { basename } from "node:path";
import { pathToFileURL } from "node:url";

const [interpreter, variable, ...modules] = process.argv.slice(2);
const { loadMicroPython } = await import(pathToFileURL(interpreter).href);
const mp = await loadMicroPython({ stdout: (line) => process.stdout.write(line + "\n") });
mp.runPython("import sys\nsys.path.append('/modules')");
mp.FS.mkdir("/modules");
for (const path of modules) {
  const name = basename(path, ".py");
  mp.FS.writeFile(`/modules/${name}.py`, readFileSync(path));
  try {
    mp.runPython(`
import ${name}
fb = ${name}.${variable}
print('${name}', ${name}.WIDTH, ${name}.HEIGHT)
for y in range(${name}.HEIGHT):
    print(''.join(str(fb.pixel(x, y)) for x in range(${name}.WIDTH)))
`);
  } catch (error) {
    // Only Python's own message: the interpreter's stack would bury it.
    process.stderr.write(`${path}: ${error.message}\n`);
    process.exit(1);
  }
}
